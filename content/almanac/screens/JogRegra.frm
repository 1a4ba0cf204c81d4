; The quiz game's rules, with how the title is won: the points it asks and the level that can
; reach them (the scenes hold 30 question buttons).
(table
  ("Class" "JogoRegrasDlg")
  ("HelpContext" 11)
  ("Origin X" 80)
  ("Origin Y" 70)
  ("Background Image" "jgdlg_regras.bmp")
  ("Drag Rect" (rect 0 0 480 32))
  ("Texto" (control ("Class" "StaticText") ("Name" "Texto") ("TextRegion" (rect 16 44 448 240)) ("Font" (font "Arial" 13 0)) ("Foreground Color" (rgb 0 56 64)) ("Text" "Em cada tela há perguntas de geografia, história, ciências e cultura. Clique numa pergunta, escolha o nível e responda: a resposta certa vale 10 pontos no Fácil, 20 no Difícil e 30 no Muito Difícil. Com todas as perguntas da tela respondidas, Próximo leva adiante e soma os pontos; Placar mostra quantos você já fez. Sair, da tela 5 à 26, dá uma senha para continuar a partida depois. O título de campeão pede 770 pontos. As 30 perguntas, todas certas, valem 300 pontos no Fácil, 600 no Difícil e 900 no Muito Difícil: só o Muito Difícil chega lá, e nele você pode errar até 4 perguntas.")))
  ("Ok" (control ("Class" "Button") ("Name" "Ok") ("Hot Spot" (rect 180 296 120 32))
    ("UpImage" "btok_up.bmp") ("DownImage" "btok_down.bmp")
    ("DisabledImage" "btok_off.bmp") ("RolloverImage" "btok_over.bmp")))
  ("Control List" (list (reference "Texto") (reference "Ok"))))
