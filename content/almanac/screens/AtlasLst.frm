; The atlas maps of a category: a click on one opens it in the atlas. A press outside the
; list, or a move back over the menu that opened it, closes it. The list is wide enough for the
; longest map name ("Federação Russa, parte ocidental") beside its scroll bar.
(table
  ("Class" "ListasDlg")
  ("HelpContext" 5)
  ("Origin X" 200)
  ("Origin Y" 90)
  ("Background Image" "listaatlas.bmp")
  ("dbID" 4)
  ("Lista" (control ("Class" "VLListBox") ("Name" "Lista") ("dbID" 4) ("Hot Spot" (rect 8 36 264 216))
    ("ScrollBit" "sbfaixa.bmp") ("UpArrowImage" "sbcima.bmp") ("DownArrowImage" "sbbaixo.bmp")
    ("UpArrowHighlight" "sbcima_on.bmp") ("DownArrowHighlight" "sbbaixo_on.bmp") ("ThumbImage" "sbcursor.bmp") ("ThumbHighlight" "sbcursor_on.bmp")
    ("Font" (font "Arial" 13 0)) ("LineSpacing" 3) ("TextTopMargin" 2)
    ("BackgroundColor" 16777215) ("TextColor" 2111504) ("SelectionColor" 3166224) ("SelectionTextColor" 16777215)
    ("DrawBorder" true) ("BorderColor" 3166224) ("SingleClickNotify" true)))
  ; The list takes the keys when the screen opens (and with Tab).
  ("TabStopList" (list (reference "Lista")))
  ("Control List" (list (reference "Lista"))))
