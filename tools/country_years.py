"""The year of the countries' population figures, shared by the scripts that write the country
database (convert-country-data.py) and the atlas's texts (convert-atlas.py), so each figure is
labelled with the year it is for."""

# The almanac's year: the World Bank's estimates for it.
POPULATION_YEAR = 1998
# The countries whose figure is not the World Bank's: the figure as it was estimated in 1998, and
# the label that goes beside it in brackets. The Bank's series is revised from later counts; where
# its figure for 1998 is far from what was published that year (India passed a billion only in
# 2000) the estimate of the time is kept. Brazil's is the IBGE's estimate for 1 July 1998, the
# figure its own states' pages add up to; the Vatican, which the Bank lacks, is given in round
# figures, as the references of the 1990s gave it. France's area is metropolitan France's (551,500
# km²), while the Bank's figure counts the overseas departments too: its population is metropolitan
# France's as the references of 1998 gave it, so that its density stands on one base.
POPULATION_ESTIMATES = {
    "BR": (161790311, "1998, IBGE"),
    "FR": (58500000, "1998, aproximada"),
    "IN": (975000000, "1998, aproximada"),
    "US": (270300000, "1998, aproximada"),
    "VA": (850, "1998, aproximada"),
}


def population_label(code):
    """The text in brackets beside a country's population: its year, and its source or that it
    is approximate where it is not the World Bank's estimate."""
    return POPULATION_ESTIMATES[code][1] if code in POPULATION_ESTIMATES else str(POPULATION_YEAR)
