; The pop-up menu the menu bar opens ("PopUpMenu"): a picture menu with nothing of its own. The
; menu tables it is opened with (global.tbl) give its pictures, items and place.
(table
  ("Class" "PopUpMenu")
  ; The items' margin inside the menu's picture (the look is the menu's own: the data opening it
  ; give its picture, items and place).
  ("TextX" 6) ("TextY" 2)
  ; Text items in the look's face for small texts (content/style/style.tbl, "Small"); the menu's
  ; pictures are as high as their items in it.
  ("Font" (font "Arial" 12 0))
  ("Control List" (list)))
