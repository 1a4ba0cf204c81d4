; The media library's home: ten tiles on the section's ground, one per category of medium, each
; a hot spot with its category ("TypeID", the kind of medium + 1) and, in "SubMenus" under its
; name, the data its chooser gets. Chronologies, tables and books are chosen in the list dialog
; "MidiasDlg", the others in the item dialog, each titled by its category (the list dialog's
; "Background", the item dialog's title picture, the first of its "Images"); the menu bar runs
; along the bottom, its buttons side by side from the left as on the other screens (those this
; screen leaves out leave no gap).
(table
  ("Class" "JMidiaHForm")
  ("Form Name" "JMidiaHForm")
  ("JMidiaHFormAudioHelp" "Narracao/midias")
  ("Background Image" "midhome.bmp")
  ("SubMenus"
    (table
      ("Fotos" (table ("Images" (list "midtitfotos.bmp"))))
      ("Bandeiras" (table ("Images" (list "midtitbandeiras.bmp"))))
      ("Mapas" (table ("Images" (list "midtitmapas.bmp"))))
      ("Animacoes" (table ("Images" (list "midtitanim.bmp"))))
      ("Videos" (table ("Images" (list "midtitvideos.bmp"))))
      ("Sons" (table ("Images" (list "midtitsons.bmp"))))
      ("Cronologias" (table ("Background" "listacrono.bmp")))
      ("Tabelas" (table ("Background" "listatabelas.bmp")))
      ("Livros" (table ("Background" "listalivros.bmp")))
      ("Infograficos" (table ("Images" (list "midtitinfos.bmp"))))))
  ("Fotos" (control ("Class" "HotSpot") ("Name" "Fotos") ("TypeID" 5) ("Hot Spot" (rect 40 90 270 56))))
  ("Bandeiras" (control ("Class" "HotSpot") ("Name" "Bandeiras") ("TypeID" 3) ("Hot Spot" (rect 330 90 270 56))))
  ("Mapas" (control ("Class" "HotSpot") ("Name" "Mapas") ("TypeID" 9) ("Hot Spot" (rect 40 156 270 56))))
  ("Animacoes" (control ("Class" "HotSpot") ("Name" "Animacoes") ("TypeID" 1) ("Hot Spot" (rect 330 156 270 56))))
  ("Videos" (control ("Class" "HotSpot") ("Name" "Videos") ("TypeID" 11) ("Hot Spot" (rect 40 222 270 56))))
  ("Sons" (control ("Class" "HotSpot") ("Name" "Sons") ("TypeID" 6) ("Hot Spot" (rect 330 222 270 56))))
  ("Cronologias" (control ("Class" "HotSpot") ("Name" "Cronologias") ("TypeID" 4) ("Hot Spot" (rect 40 288 270 56))))
  ("Tabelas" (control ("Class" "HotSpot") ("Name" "Tabelas") ("TypeID" 10) ("Hot Spot" (rect 330 288 270 56))))
  ("Livros" (control ("Class" "HotSpot") ("Name" "Livros") ("TypeID" 8) ("Hot Spot" (rect 40 354 270 56))))
  ("Infograficos" (control ("Class" "HotSpot") ("Name" "Infograficos") ("TypeID" 7) ("Hot Spot" (rect 330 354 270 56))))
  ("Velarim" (control ("Class" "Button") ("Name" "Velarim") ("Hot Spot" (rect 10 432 60 40))
    ("UpImage" "bbvelarim_up.bmp") ("DownImage" "bbvelarim_down.bmp") ("RolloverImage" "bbvelarim_over.bmp")
    ("DisabledImage" "bbvelarim_off.bmp")))
  ("Busca" (control ("Class" "Button") ("Name" "Busca") ("Hot Spot" (rect 72 432 60 40))
    ("UpImage" "bbbusca_up.bmp") ("DownImage" "bbbusca_down.bmp") ("RolloverImage" "bbbusca_over.bmp")
    ("DisabledImage" "bbbusca_off.bmp")))
  ("GoBack" (control ("Class" "Button") ("Name" "GoBack") ("Hot Spot" (rect 134 432 60 40))
    ("UpImage" "bbvoltar_up.bmp") ("DownImage" "bbvoltar_down.bmp") ("RolloverImage" "bbvoltar_over.bmp")
    ("DisabledImage" "bbvoltar_off.bmp")))
  ("Historico" (control ("Class" "Button") ("Name" "Historico") ("Hot Spot" (rect 196 432 60 40))
    ("UpImage" "bbhistorico_up.bmp") ("DownImage" "bbhistorico_down.bmp") ("RolloverImage" "bbhistorico_over.bmp")
    ("DisabledImage" "bbhistorico_off.bmp")))
  ("Ajuda" (control ("Class" "Button") ("Name" "Ajuda") ("Hot Spot" (rect 258 432 60 40))
    ("UpImage" "bbajuda_up.bmp") ("DownImage" "bbajuda_down.bmp") ("RolloverImage" "bbajuda_over.bmp")
    ("DisabledImage" "bbajuda_off.bmp")))
  ("Sair" (control ("Class" "Button") ("Name" "Sair") ("Hot Spot" (rect 320 432 60 40))
    ("UpImage" "bbsair_up.bmp") ("DownImage" "bbsair_down.bmp") ("RolloverImage" "bbsair_over.bmp")
    ("DisabledImage" "bbsair_off.bmp")))
  ("Control List" (list (reference "Fotos") (reference "Bandeiras") (reference "Mapas") (reference "Animacoes") (reference "Videos") (reference "Sons") (reference "Cronologias") (reference "Tabelas") (reference "Livros") (reference "Infograficos")
                        (reference "Velarim") (reference "Busca") (reference "GoBack") (reference "Historico") (reference "Ajuda") (reference "Sair"))))
