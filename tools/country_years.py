"""The year of the countries' population figures, shared by the scripts that write the country
database (convert-country-data.py) and the atlas's texts (convert-atlas.py), so each figure is
labelled with the year it is for."""

# The almanac's year: the World Bank's estimates for it.
POPULATION_YEAR = 1998
# The countries the World Bank gives no figure for, and the year of the one the database keeps
# (country-json's estimate).
POPULATION_YEARS = {"VA": 2018}
