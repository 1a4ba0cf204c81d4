; The media items of a category: a click on one opens it in the media viewer. A press outside
; the list, or a move back over the menu that opened it, closes it. The list is wide enough for
; the longest names of the chronologies, books and tables.
(table
  ("Class" "ListasDlg")
  ("HelpContext" 4)
  ("Origin X" 150)
  ("Origin Y" 90)
  ("Background Image" "listamid.bmp")
  ("dbID" 1)
  ("Lista" (control ("Class" "VLListBox") ("Name" "Lista") ("dbID" 1) ("Hot Spot" (rect 8 36 324 216))
    ("ScrollBit" "sbfaixa.bmp") ("UpArrowImage" "sbcima.bmp") ("DownArrowImage" "sbbaixo.bmp")
    ("UpArrowHighlight" "sbcima_on.bmp") ("DownArrowHighlight" "sbbaixo_on.bmp") ("ThumbImage" "sbcursor.bmp") ("ThumbHighlight" "sbcursor_on.bmp")
    ("Font" (font "Arial" 13 0)) ("LineSpacing" 3) ("TextTopMargin" 2)
    ("BackgroundColor" 16777215) ("TextColor" 4206608) ("SelectionColor" 6309912) ("SelectionTextColor" 16777215)
    ("DrawBorder" true) ("BorderColor" 6309912) ("SingleClickNotify" true)))
  ; The list takes the keys when the screen opens (and with Tab).
  ("TabStopList" (list (reference "Lista")))
  ("Control List" (list (reference "Lista"))))
