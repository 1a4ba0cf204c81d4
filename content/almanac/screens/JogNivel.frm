; The quiz game's level choice: the level buttons are radio buttons, the chosen one pressed (Fácil
; when the dialog opens); "OK" (or Enter) plays it, "Cancelar" gives up.
(table
  ("Class" "JogoNivelDlg")
  ; Right of the scenes' question buttons (x 60 to 180), which stay in sight.
  ("Origin X" 240)
  ("Origin Y" 125)
  ("Background Image" "jgdlg_nivel.bmp")
  ("Drag Rect" (rect 0 0 360 32))
  ("Fácil" (control ("Class" "RadioButton") ("Name" "Fácil") ("Hot Spot" (rect 30 100 120 32)) ("RadioGroup" (reference "Niveis"))
    ("SelectedImage" "btfacil_down.bmp") ("DeselectedImage" "btfacil_up.bmp") ("DisabledImage" "btfacil_off.bmp")))
  ("Difícil" (control ("Class" "RadioButton") ("Name" "Difícil") ("Hot Spot" (rect 30 140 120 32)) ("RadioGroup" (reference "Niveis"))
    ("SelectedImage" "btdificil_down.bmp") ("DeselectedImage" "btdificil_up.bmp") ("DisabledImage" "btdificil_off.bmp")))
  ("Muito Difícil" (control ("Class" "RadioButton") ("Name" "Muito Difícil") ("Hot Spot" (rect 30 180 120 32)) ("RadioGroup" (reference "Niveis"))
    ("SelectedImage" "btmuitodificil_down.bmp") ("DeselectedImage" "btmuitodificil_up.bmp") ("DisabledImage" "btmuitodificil_off.bmp")))
  ("Niveis" (control ("Class" "RadioGroup") ("Name" "Niveis")
    ("List" (list (reference "Fácil") (reference "Difícil") (reference "Muito Difícil")))))
  ("OKButton" (control ("Class" "Button") ("Name" "OKButton") ("Hot Spot" (rect 210 120 120 32))
    ("UpImage" "btok_up.bmp") ("DownImage" "btok_down.bmp")
    ("DisabledImage" "btok_off.bmp") ("RolloverImage" "btok_over.bmp")))
  ("CancelButton" (control ("Class" "Button") ("Name" "CancelButton") ("Hot Spot" (rect 210 170 120 32))
    ("UpImage" "btcancelar_up.bmp") ("DownImage" "btcancelar_down.bmp")
    ("DisabledImage" "btcancelar_off.bmp") ("RolloverImage" "btcancelar_over.bmp")))
  ("Control List" (list (reference "Fácil") (reference "Difícil") (reference "Muito Difícil") (reference "Niveis") (reference "OKButton") (reference "CancelButton"))))
