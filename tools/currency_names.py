"""The currencies of 1998 by their ISO 4217 codes (the codes data/paises.tbl keeps), named as a
Brazilian reader of 1998 knew them. convert-atlas.py writes each country's currency on its atlas
page as its name followed by its code: "Real (BRL)", "Marco alemão (DEM)". A currency named after
its country spells the country as the page does ("Dólar de Singapura")."""

CURRENCY_NAMES = {
    "AED": "Dirham dos Emirados", "AFA": "Afegane", "ALL": "Lek", "AMD": "Dram", "AOR": "Kwanza reajustado",
    "ARS": "Peso argentino", "ATS": "Xelim austríaco", "AUD": "Dólar australiano", "AZM": "Manat azerbaijano",
    "BAD": "Dinar bósnio", "BBD": "Dólar de Barbados", "BDT": "Taka", "BEF": "Franco belga", "BGL": "Lev",
    "BHD": "Dinar do Bahrein", "BIF": "Franco do Burundi", "BND": "Dólar de Brunei", "BOB": "Boliviano",
    "BRL": "Real", "BSD": "Dólar das Bahamas", "BTN": "Ngultrum", "BWP": "Pula", "BYB": "Rublo bielorrusso",
    "BZD": "Dólar de Belize", "CAD": "Dólar canadense", "CHF": "Franco suíço", "CLP": "Peso chileno",
    "CNY": "Iuan renminbi", "COP": "Peso colombiano", "CRC": "Colón costarriquenho", "CUP": "Peso cubano",
    "CVE": "Escudo cabo-verdiano", "CYP": "Libra cipriota", "CZK": "Coroa tcheca", "DEM": "Marco alemão",
    "DJF": "Franco do Djibuti", "DKK": "Coroa dinamarquesa", "DOP": "Peso dominicano", "DZD": "Dinar argelino",
    "ECS": "Sucre", "EEK": "Coroa estoniana", "EGP": "Libra egípcia", "ERN": "Nakfa", "ESP": "Peseta espanhola",
    "ETB": "Birr", "FIM": "Marco finlandês", "FJD": "Dólar fijiano", "FRF": "Franco francês",
    "GBP": "Libra esterlina", "GEL": "Lari", "GHC": "Cedi", "GMD": "Dalasi", "GNF": "Franco guineano",
    "GRD": "Dracma grega", "GTQ": "Quetzal", "GYD": "Dólar guianense", "HNL": "Lempira", "HRK": "Kuna",
    "HTG": "Gourde", "HUF": "Forint", "IDR": "Rupia indonésia", "IEP": "Libra irlandesa", "ILS": "Novo shekel",
    "INR": "Rupia indiana", "IQD": "Dinar iraquiano", "IRR": "Rial iraniano", "ISK": "Coroa islandesa",
    "ITL": "Lira italiana", "JMD": "Dólar jamaicano", "JOD": "Dinar jordaniano", "JPY": "Iene",
    "KES": "Xelim queniano", "KGS": "Som quirguiz", "KHR": "Riel", "KMF": "Franco comorense",
    "KPW": "Won norte-coreano", "KRW": "Won sul-coreano", "KWD": "Dinar kuwaitiano", "KZT": "Tenge", "LAK": "Kip",
    "LBP": "Libra libanesa", "LKR": "Rupia cingalesa", "LRD": "Dólar liberiano", "LSL": "Loti", "LTL": "Litas",
    "LUF": "Franco luxemburguês", "LVL": "Lats", "LYD": "Dinar líbio", "MAD": "Dirham marroquino",
    "MDL": "Leu moldávio", "MGF": "Franco malgaxe", "MKD": "Denar macedônio", "MMK": "Kyat", "MNT": "Tugrik",
    "MRO": "Uguiya", "MTL": "Lira maltesa", "MUR": "Rupia mauriciana", "MVR": "Rufiyaa", "MWK": "Kwacha malauiano",
    "MXN": "Peso mexicano", "MYR": "Ringgit", "MZM": "Metical", "NAD": "Dólar namibiano", "NGN": "Naira",
    "NIO": "Córdoba", "NLG": "Florim holandês", "NOK": "Coroa norueguesa", "NPR": "Rupia nepalesa",
    "NZD": "Dólar neozelandês", "OMR": "Rial omanense", "PAB": "Balboa", "PEN": "Novo sol", "PGK": "Kina",
    "PHP": "Peso filipino", "PKR": "Rupia paquistanesa", "PLN": "Zloty", "PTE": "Escudo português",
    "PYG": "Guarani", "QAR": "Rial catariano", "ROL": "Leu romeno", "RUB": "Rublo russo", "RWF": "Franco ruandês",
    "SAR": "Rial saudita", "SBD": "Dólar das Ilhas Salomão", "SCR": "Rupia seichelense", "SDD": "Dinar sudanês",
    "SEK": "Coroa sueca", "SGD": "Dólar de Singapura", "SIT": "Tolar", "SKK": "Coroa eslovaca", "SLL": "Leone",
    "SOS": "Xelim somali", "SRG": "Florim surinamês", "STD": "Dobra", "SVC": "Colón salvadorenho",
    "SYP": "Libra síria", "SZL": "Lilangeni", "THB": "Baht", "TJR": "Rublo tadjique", "TMM": "Manat turcomeno",
    "TND": "Dinar tunisiano", "TOP": "Pa'anga", "TRL": "Lira turca", "TTD": "Dólar de Trindade e Tobago",
    "TZS": "Xelim tanzaniano", "UAH": "Hryvnia", "UGX": "Xelim ugandense", "USD": "Dólar norte-americano",
    "UYU": "Peso uruguaio", "UZS": "Som uzbeque", "VEB": "Bolívar", "VND": "Dong", "VUV": "Vatu", "WST": "Tala",
    "XAF": "Franco CFA", "XCD": "Dólar do Caribe Oriental", "XOF": "Franco CFA", "YER": "Rial iemenita",
    "YUM": "Dinar iugoslavo", "ZAR": "Rand", "ZMK": "Kwacha zambiano", "ZRN": "Novo zaire",
    "ZWD": "Dólar zimbabuano",
}


def currency_text(codes):
    """The currencies of a "Moeda" field ("ESP; FRF"): each by its name and code, joined by "; "."""
    parts = [code.strip() for code in codes.split(";") if code.strip()]
    missing = [code for code in parts if code not in CURRENCY_NAMES]
    if missing:
        raise SystemExit("currency_names.py names no currency %s" % ", ".join(missing))
    return "; ".join("%s (%s)" % (CURRENCY_NAMES[code], code) for code in parts)
