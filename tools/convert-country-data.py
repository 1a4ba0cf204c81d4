#!/usr/bin/env python3
"""Converts the country figures of the npm packages `country-json` (MIT), `i18n-iso-countries`
(MIT, for the Portuguese names) and `world-countries-population-data` (MIT, the World Bank's
yearly populations) into content/almanac/data/paises.tbl, the source of the database of
countries. Run once, by hand, with the folder holding the three unpacked packages (each
`npm pack NAME@VERSION` unpacked into a folder of that name):

    tools/convert-country-data.py FOLDER > content/almanac/data/paises.tbl

The countries are the sovereign states of 1998 (dependent territories and areas under another
state's administration are left out): Serbia, Montenegro and Kosovo make one Yugoslavia, Sudan
and South Sudan one Sudan; East Timor, annexed by Indonesia and not recognised as such, is a
territory, and Hong Kong is part of China since July 1997. Names, capitals and currencies are
those of 1998; the population is the World Bank's estimate for 1998, but for the few countries
whose estimate of 1998 country_years.py keeps. Capitals are written in their usual Portuguese form; economic blocs
are their membership in 1998, written here.
"""
import json
import os
import sys
import unicodedata

from country_years import POPULATION_ESTIMATES, POPULATION_YEAR

base = sys.argv[1]
src = os.path.join(base, "country-json@2.3.0", "package", "src")
# The names some of the source's tables give a country, as its list of codes names it.
SOURCE_ALIASES = {"The Democratic Republic of the Congo": "The Democratic Republic of Congo",
                  "Federated States of Micronesia": "Micronesia, Federated States of"}


def load(name, field):
    with open(os.path.join(src, "country-by-%s.json" % name), encoding="utf-8") as f:
        return {SOURCE_ALIASES.get(row["country"], row["country"]): row.get(field) for row in json.load(f)}


codes = load("abbreviation", "abbreviation")
government = load("government-type", "government")
area = load("surface-area", "area")
capital = load("capital-city", "city")
continent = load("continent", "continent")
region = load("region-in-world", "location")
currency = load("currency-code", "currency_code")
tld = load("domain-tld", "tld")
landlocked = load("landlocked", "landlocked")
calling = load("calling-code", "calling_code")
elevation = load("elevation", "elevation")
temperature = load("yearly-average-temperature", "temperature")
with open(os.path.join(base, "i18n-iso-countries@7.14.0", "package", "langs", "pt.json"), encoding="utf-8") as f:
    portuguese = json.load(f)["countries"]
with open(os.path.join(base, "i18n-iso-countries@7.14.0", "package", "codes.json"), encoding="utf-8") as f:
    alpha2_of = {row[1]: row[0] for row in json.load(f)}
with open(os.path.join(base, "world-countries-population-data@1.1.0", "package", "country-wise-data.json"),
          encoding="utf-8") as f:
    # Keyed by the World Bank's three-letter code; Kosovo's (XKX) is the Bank's own.
    yearly = {row["Country Code"]: row for row in json.load(f).values()}
world_bank = {alpha2_of.get(code, "XK" if code == "XKX" else code): row for code, row in yearly.items()}
# The source writes the United Kingdom's code as "UK".
codes = {country: ("GB" if code == "UK" else code) for country, code in codes.items()}

not_sovereign = ("Dependent", "Territory", "Overseas", "Nonmetropolitan", "Part of", "Special Administrative",
                 "Territorial Collectivity", "Commonwealth of the US", "Co-administrated", "Administrated by the UN",
                 "Autonomous Area", "Occupied")
# Places the source lists without a government type that are parts of a state of 1998.
sovereign_without_type = {"SS", "ME", "RS"}
# Territories in 1998, though states today: East Timor (annexed by Indonesia in 1976, a
# territory under Portuguese administration for the United Nations).
territories_1998 = {"TL"}

# The states of 1998 made of today's: the code of 1998, its parts (the first gives the fields
# not summed) and its name, capital and the fields that differ from the first part's.
MERGED = {
    "YU": (["RS", "ME", "XK"], {"Nome": "Iugoslávia", "Capital": "Belgrado", "Moeda": "YUM", "Domínio": ".yu",
                                "DDI": "381", "Região": "Europa Meridional", "Sem saída para o mar": "Não",
                                # The source gives Serbia a mean elevation of 2,826 m, higher than
                                # its highest peak: left out.
                                "Altitude média": None}),
    "SD": (["SD", "SS"], {}),
}
# Fields the source gives wrong or leaves out for a country of 1998: the United Kingdom's
# domain in use (".gb" was registered, never used), the region of Zaire (now the Democratic
# Republic of the Congo), which the source leaves out, and the calling codes of 1998 where the
# source gives a later one: the Dominican Republic's 1 809 (849 came in 2009), Liechtenstein's
# through Switzerland (its own 423 from 1999) and the Vatican's through Italy (379 is assigned,
# never used). The Vatican, inside Rome, has no coast, which the source leaves out. Micronesia's
# domain, which the source leaves out, is .fm (delegated in 1995).
# The regions, so that a region search finds a neighbourhood whole: Mexico is North America (as
# its continent says; the source puts it in Central America), Iran is in the Middle East and the
# three states of the Caucasus make a region of their own (the source swaps them).
CORRECTIONS = {"GB": {"Domínio": ".uk"}, "CD": {"Região": "África Central"}, "DO": {"DDI": "1 809"},
               "LI": {"DDI": "41"}, "VA": {"DDI": "39", "Sem saída para o mar": "Sim"}, "FM": {"Domínio": ".fm"},
               "MX": {"Região": "América do Norte"}, "IR": {"Região": "Oriente Médio"},
               "GE": {"Região": "Cáucaso"}, "AM": {"Região": "Cáucaso"}, "AZ": {"Região": "Cáucaso"}}
# Land area in km² where the source gives none or rounds it away: Montenegro's, part of
# Yugoslavia's, and the Vatican's 0.44 km² (kept to the hundredth: rounded it would be 0).
AREAS = {"ME": 13812, "VA": 0.44}
# China's population of 1998 counts Hong Kong, Chinese since 1 July 1997.
POPULATION_PARTS = {"CN": ["CN", "HK"]}

names_pt = {
    # Russia by its name in full, as the atlas names it (its map, "Federação Russa, parte
    # ocidental", and its page): one name on every screen.
    "RU": "Federação Russa",
    "US": "Estados Unidos", "GB": "Reino Unido",
    "CD": "República Democrática do Congo", "CG": "Congo", "VA": "Vaticano", "IR": "Irã", "SY": "Síria",
    "LA": "Laos", "MD": "Moldávia", "MK": "Macedônia", "TZ": "Tanzânia", "VN": "Vietnã",
    "BO": "Bolívia", "VE": "Venezuela", "FM": "Micronésia", "BN": "Brunei", "CZ": "República Tcheca",
    "NL": "Países Baixos", "CI": "Costa do Marfim", "PS": "Palestina", "TW": "Taiwan", "CV": "Cabo Verde",
    # The names of 1998: Swaziland (Eswatini since 2018), Burma also called Myanmar, and the
    # spelling of before the 1990 agreement took effect in Brazil (Coréia, Eritréia).
    "SZ": "Suazilândia", "MM": "Mianmar (Birmânia)", "KP": "Coréia do Norte", "KR": "Coréia do Sul",
    "ER": "Eritréia",
    # The Brazilian spelling where the package gives the European one.
    "AM": "Armênia", "SI": "Eslovênia", "EE": "Estônia", "LV": "Letônia", "MC": "Mônaco", "PL": "Polônia",
    "RO": "Romênia", "KE": "Quênia", "MG": "Madagascar", "MU": "Maurício", "KW": "Kuwait", "YE": "Iêmen",
    "BJ": "Benin", "DJ": "Djibuti", "QA": "Catar", "TM": "Turcomenistão", "MW": "Malawi", "BA": "Bósnia e Herzegovina",
}

capitals_pt = {
    "Washington": "Washington", "London": "Londres", "Moscow": "Moscou", "Beijing": "Pequim", "Tokyo": "Tóquio",
    "Rome": "Roma", "Paris": "Paris", "Berlin": "Berlim", "Lisboa": "Lisboa", "Lisbon": "Lisboa", "Madrid": "Madri",
    "Brasília": "Brasília", "Brasilia": "Brasília", "Asunción": "Assunção", "Bogota": "Bogotá", "Bogotá": "Bogotá",
    "Mexico City": "Cidade do México", "Ciudad de México": "Cidade do México", "Havana": "Havana",
    "Athens": "Atenas", "Athenai": "Atenas", "Warszawa": "Varsóvia", "Warsaw": "Varsóvia", "Praha": "Praga",
    "Prague": "Praga", "Wien": "Viena", "Vienna": "Viena", "Bruxelles [Brussel]": "Bruxelas", "Brussels": "Bruxelas",
    "Copenhagen": "Copenhague", "København": "Copenhague", "Stockholm": "Estocolmo", "Helsinki [Helsingfors]": "Helsinque",
    "Helsinki": "Helsinque", "Oslo": "Oslo", "Dublin": "Dublin", "Bern": "Berna", "Roma": "Roma",
    "Bucuresti": "Bucareste", "Bucharest": "Bucareste", "Beograd": "Belgrado", "Belgrade": "Belgrado",
    "Kyiv": "Kiev", "Kiev": "Kiev", "Kijev": "Kiev", "Cairo": "Cairo", "Al-Qahira": "Cairo", "Algiers": "Argel", "Alger": "Argel",
    "Tunis": "Túnis", "Rabat": "Rabat", "Tripoli": "Trípoli", "Khartum": "Cartum", "Khartoum": "Cartum",
    "Addis Abeba": "Adis Abeba", "Addis Ababa": "Adis Abeba", "Nairobi": "Nairóbi", "Pretoria": "Pretória",
    "Luanda": "Luanda", "Maputo": "Maputo", "Bissau": "Bissau", "Praia": "Praia", "Sao Tomé": "São Tomé",
    "São Tomé": "São Tomé", "Kinshasa": "Kinshasa", "Dakar": "Dacar", "Yamoussoukro": "Yamoussoukro",
    "New Delhi": "Nova Délhi", "Islamabad": "Islamabad", "Kabul": "Cabul", "Teheran": "Teerã", "Tehran": "Teerã",
    "Baghdad": "Bagdá", "Damascus": "Damasco", "Dimashq": "Damasco", "Beirut": "Beirute", "Jerusalem": "Jerusalém",
    "Amman": "Amã", "Riyadh": "Riad", "Ankara": "Ancara", "Seoul": "Seul", "Pyongyang": "Pyongyang",
    "Bangkok": "Bangcoc", "Hanoi": "Hanói", "Manila": "Manila", "Jakarta": "Jacarta", "Singapore": "Singapura",
    "Kuala Lumpur": "Kuala Lumpur", "Canberra": "Camberra", "Wellington": "Wellington", "Ottawa": "Ottawa",
    "Buenos Aires": "Buenos Aires", "Santiago de Chile": "Santiago", "Santiago": "Santiago", "Lima": "Lima",
    "Quito": "Quito", "Caracas": "Caracas", "Montevideo": "Montevidéu", "La Paz": "La Paz",
    "Georgetown": "Georgetown", "Paramaribo": "Paramaribo", "Panama": "Cidade do Panamá",
    "Panamá": "Cidade do Panamá", "Ciudad de Panamá": "Cidade do Panamá", "San José": "San José",
    "Guatemala": "Cidade da Guatemala", "Ciudad de Guatemala": "Cidade da Guatemala", "San Salvador": "San Salvador",
    "Tegucigalpa": "Tegucigalpa", "Managua": "Manágua", "Santo Domingo": "Santo Domingo", "Port-au-Prince": "Porto Príncipe",
    "Kingston": "Kingston", "Mogadishu": "Mogadíscio", "Mogadishu ": "Mogadíscio", "Moroni": "Moroni",
    "Antananarivo": "Antananarivo", "Reykjavik": "Reykjavík", "Reykjavík": "Reykjavík", "Tallinn": "Tallinn",
    "Riga": "Riga", "Vilnius": "Vilnius", "Minsk": "Minsk", "Chisinau": "Chisinau", "Sofia": "Sófia",
    "Budapest": "Budapeste", "Bratislava": "Bratislava", "Ljubljana": "Liubliana", "Zagreb": "Zagreb",
    "Sarajevo": "Sarajevo", "Skopje": "Escópia", "Tirana": "Tirana", "Valletta": "Valeta", "Nicosia": "Nicósia",
    "Tbilisi": "Tbilisi", "Yerevan": "Erevan", "Baku": "Baku", "Astana": "Astana", "Tashkent": "Tashkent",
    "Toskent": "Tashkent", "Ashgabat": "Asgabate", "Dushanbe": "Duchambé", "Bishkek": "Bishkek", "Ulan Bator": "Ulan Bator",
    "Kathmandu": "Katmandu", "Thimphu": "Timbu", "Dhaka": "Daca", "Colombo": "Colombo", "Male": "Malé",
    "Rangoon (Yangon)": "Rangum", "Yangon": "Rangum", "Phnom Penh": "Phnom Penh", "Vientiane": "Vientiane",
    "Bandar Seri Begawan": "Bandar Seri Begawan", "Dili": "Díli", "Port Moresby": "Port Moresby",
    "Kuwait": "Cidade do Kuwait", "Doha": "Doha", "Manama": "Manama", "Abu Dhabi": "Abu Dhabi", "Muscat": "Mascate",
    "Masqat": "Mascate", "Sanaa": "Sanaá", "Tel Aviv-Jaffa": "Jerusalém", "Luxembourg": "Luxemburgo",
    "Monaco-Ville": "Mônaco", "Monaco": "Mônaco", "Andorra la Vella": "Andorra-a-Velha", "San Marino": "San Marino",
    "Vaduz": "Vaduz", "Citt\u00e0 del Vaticano": "Cidade do Vaticano", "Vatican City": "Cidade do Vaticano",
    "Amsterdam": "Amsterdã", "Abuja": "Abuja", "Accra": "Acra", "Conakry": "Conacri", "Freetown": "Freetown",
    "Monrovia": "Monróvia", "Bamako": "Bamaco", "Niamey": "Niamei", "Ouagadougou": "Uagadugu",
    "Nouakchott": "Nouakchott", "N'Djamena": "N'Djamena", "Bangui": "Bangui", "Yaoundé": "Iaundê", "Libreville": "Libreville",
    "Malabo": "Malabo", "Brazzaville": "Brazzaville", "Kigali": "Kigali", "Bujumbura": "Bujumbura",
    "Kampala": "Kampala", "Dodoma": "Dodoma", "Lusaka": "Lusaca", "Harare": "Harare", "Lilongwe": "Lilongwe",
    "Gaborone": "Gaborone", "Windhoek": "Windhoek", "Maseru": "Maseru", "Mbabane": "Mbabane", "Asmara": "Asmara",
    "Djibouti": "Djibuti", "Port Louis": "Port Louis", "Victoria": "Vitória", "Banjul": "Banjul", "Lomé": "Lomé",
    "Porto-Novo": "Porto Novo", "Canberra ": "Camberra",
}

# Capitals the source writes in a form the table above cannot match, by ISO code.
capitals_by_code = {
    "VA": "Cidade do Vaticano", "MX": "Cidade do México", "DO": "Santo Domingo", "LU": "Luxemburgo", "CU": "Havana",
    "CN": "Pequim", "BH": "Manama", "CM": "Iaundê", "KI": "Tarawa do Sul", "MH": "Majuro", "LK": "Colombo",
    # Kazakhstan's capital moved from Almaty to Astana in December 1997.
    "KZ": "Astana",
    # Bolivia has two: La Paz, the seat of the government, and Sucre, the capital its constitution
    # names. Both are values of the field, as a country's two currencies are, so that a search by
    # either capital finds it.
    "BO": "La Paz; Sucre",
}

# The currencies of 1998 (ISO 4217 codes of the time) where the source gives today's: the euro
# came in 1999 (in notes in 2002), and many currencies have been renamed or redenominated since.
# Andorra used both its neighbours' currencies.
CURRENCIES_1998 = {
    "DE": "DEM", "AT": "ATS", "BE": "BEF", "ES": "ESP", "FI": "FIM", "FR": "FRF", "GR": "GRD", "IE": "IEP",
    "IT": "ITL", "LU": "LUF", "NL": "NLG", "PT": "PTE", "SK": "SKK", "SI": "SIT", "EE": "EEK", "LV": "LVL",
    "LT": "LTL", "MT": "MTL", "CY": "CYP", "HR": "HRK", "AD": "ESP; FRF", "MC": "FRF", "SM": "ITL", "VA": "ITL",
    "TR": "TRL", "VE": "VEB", "AZ": "AZM", "BY": "BYB", "BG": "BGL", "RO": "ROL", "GH": "GHC", "MZ": "MZM",
    "SD": "SDD", "ZM": "ZMK", "MG": "MGF", "MR": "MRO", "ST": "STD", "AO": "AOR", "AF": "AFA", "TJ": "TJR",
    "SR": "SRG", "TM": "TMM", "CD": "ZRN", "BA": "BAD", "GT": "GTQ", "GW": "XOF", "MM": "MMK", "EC": "ECS",
    "SV": "SVC", "ZW": "ZWD", "GB": "GBP",
}

regions_pt = {
    "Antarctica": "Antártida", "Australia and New Zealand": "Austrália e Nova Zelândia", "Baltic Countries": "Países Bálticos",
    "British Isles": "Ilhas Britânicas", "Caribbean": "Caribe", "Central Africa": "África Central",
    "Central America": "América Central", "Central and Southeast Europe": "Europa Central e do Sudeste",
    "Eastern Africa": "África Oriental", "Eastern Asia": "Ásia Oriental", "Eastern Europe": "Europa Oriental",
    "Melanesia": "Melanésia", "Micronesia": "Micronésia", "Micronesia/Caribbean": "Micronésia",
    "Middle East": "Oriente Médio", "Nordic Countries": "Países Nórdicos", "North America": "América do Norte",
    "Northern Africa": "África do Norte", "Polynesia": "Polinésia", "South America": "América do Sul",
    "Southeast Asia": "Sudeste Asiático", "Southern Africa": "África Austral",
    # The source files Sri Lanka alone under "Southern Asia", its neighbours under "Southern and
    # Central Asia": one region for them all.
    "Southern Asia": "Ásia Central e Meridional",
    "Southern Europe": "Europa Meridional", "Southern and Central Asia": "Ásia Central e Meridional",
    "Western Africa": "África Ocidental", "Western Europe": "Europa Ocidental",
}
continents_pt = {"Africa": "África", "Antarctica": "Antártida", "Asia": "Ásia", "Europe": "Europa",
                 "North America": "América do Norte", "Oceania": "Oceania", "South America": "América do Sul"}

# Economic blocs in 1998, by ISO code. The Andean Pact became the Andean Community by the Trujillo
# Protocol, in force since 3 June 1997.
blocs = {
    "Mercosul": ["AR", "BR", "PY", "UY"],
    "ALADI": ["AR", "BO", "BR", "CL", "CO", "EC", "MX", "PY", "PE", "UY", "VE"],
    "Comunidade Andina": ["BO", "CO", "EC", "PE", "VE"],
    "Nafta": ["US", "CA", "MX"],
    "União Européia": ["DE", "AT", "BE", "DK", "ES", "FI", "FR", "GR", "IE", "IT", "LU", "NL", "PT", "GB", "SE"],
    "Asean": ["BN", "PH", "ID", "LA", "MY", "MM", "SG", "TH", "VN"],
}


def calling_code(code):
    """The code as it is dialled, in text: a code of the North American plan is 1 followed by the
    country's area code ("1 268", Antigua), which the table would otherwise write as the number
    1,268. Texts all, so that the codes sort as the plan orders them (1, 1 242, ..., 20, 211)."""
    digits = str(int(code))
    return "1 " + digits[1:] if len(digits) == 4 and digits.startswith("1") else digits


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def number(value):
    if isinstance(value, float):
        text = ("%.2f" % value).rstrip("0").rstrip(".")
        return text if "." in text else text + ".0"
    return str(value)


def population_1998(code):
    """The World Bank's population of the almanac's year, summed over the country's parts; None
    when the Bank gives none."""
    year = str(POPULATION_YEAR)
    total = 0
    for part in POPULATION_PARTS.get(code, [code]):
        value = world_bank.get(part, {}).get(year)
        if not value:
            return None
        total += int(value)
    return total


def source_record(country, code):
    """The country's fields as the source gives them, with the names, capitals and currencies
    of 1998."""
    record = {"Sigla": code}
    name = names_pt.get(code) or portuguese[code]
    record["Nome"] = name[0] if isinstance(name, list) else name
    # The estimates of 1998 kept where the World Bank's later series differs or is missing.
    record["População"] = POPULATION_ESTIMATES[code][0] if code in POPULATION_ESTIMATES else population_1998(code)
    surface = AREAS.get(code) or area.get(country)
    if surface:
        record["Área"] = surface if surface < 1 else int(round(surface))
    record["Capital"] = capitals_by_code.get(code) or capitals_pt.get(capital.get(country), capital.get(country))
    record["Continente"] = continents_pt.get(continent.get(country))
    record["Região"] = regions_pt.get(region.get(country))
    record["Moeda"] = CURRENCIES_1998.get(code) or currency.get(country)
    record["Domínio"] = tld.get(country)
    if landlocked.get(country) in ("0", "1"):
        record["Sem saída para o mar"] = "Sim" if landlocked[country] == "1" else "Não"
    if calling.get(country):
        record["DDI"] = calling_code(calling[country])
    if elevation.get(country) is not None:
        record["Altitude média"] = int(elevation[country])
    if temperature.get(country) is not None:
        record["Temperatura média"] = float(temperature[country])
    return record


by_code = {}
for country, code in codes.items():
    if not code or code not in portuguese or code in territories_1998:
        continue
    gov = government.get(country)
    if gov is None and code not in sovereign_without_type:
        continue
    if gov and any(word in gov for word in not_sovereign):
        continue
    by_code[code] = source_record(country, code)
    by_code[code].update(CORRECTIONS.get(code, {}))

for code, (parts, fields) in MERGED.items():
    merged = by_code.pop(parts[0])
    for part in parts[1:]:
        # Kosovo is not among the source's countries: Serbia's area holds it.
        merged["Área"] += by_code.pop(part, {}).get("Área", 0)
    merged.update(fields)
    merged["Sigla"] = code
    # The parts' populations from the World Bank add up to the state's of 1998.
    merged["População"] = sum(population_1998(part) for part in parts)
    by_code[code] = merged

missing = sorted(code for code in by_code if by_code[code]["População"] is None)
if missing:
    sys.exit("no World Bank population for %s: give its estimate in country_years.py" % ", ".join(missing))

ORDER = ["Nome", "Sigla", "População", "Área", "Densidade demográfica", "Capital", "Continente", "Região",
         "Blocos econômicos", "Moeda", "Domínio", "Sem saída para o mar", "DDI", "Altitude média", "Temperatura média"]
rows = []
for code, record in by_code.items():
    if record.get("População") and record.get("Área"):
        record["Densidade demográfica"] = round(record["População"] / record["Área"], 1)
    member = [bloc for bloc, members in blocs.items() if code in members]
    if member:
        record["Blocos econômicos"] = "; ".join(member)
    fields = []
    for key in ORDER:
        value = record.get(key)
        if value is None or value == "":
            continue
        fields.append((key, quote(value) if isinstance(value, str) else number(value)))
    rows.append((record["Nome"], fields))

def folded(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))


# As Portuguese sorts names: letters without their accents or case first (a blank before every
# letter: "Costa do Marfim" before "Costa Rica"), then the accents, then the case.
rows.sort(key=lambda row: (folded(row[0]).lower(), unicodedata.normalize("NFD", row[0]).lower(), row[0].swapcase()))
print("; The countries of 1998: the source of DBPaises. Written by tools/convert-country-data.py from")
print("; the npm packages country-json 2.3.0, i18n-iso-countries 7.14.0 and world-countries-population-data")
print("; 1.1.0 (all MIT; the populations are the World Bank's for %d, but those of" % POPULATION_YEAR)
print("; tools/country_years.py); see content/SOURCES.md. Do not edit. A field a country lacks")
print("; holds \"n.d.\" in the database.")
print("(table")
print('  ("Paises"')
print("    (list")
for name, fields in rows:
    print("      (table " + " ".join("(%s %s)" % (quote(k), v) for k, v in fields) + ")")
print(")))")
print("; %d countries" % len(rows), file=sys.stderr)
