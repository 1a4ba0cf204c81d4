#pragma once

// The almanac's content of the year an agenda view shows: each day's record (AgendaRecords.h),
// the holidays (the views' "Feriados") and the icons of the moon's phases and the signs' first
// days (the views' "Signos&Luas").
//
// The disk holds one year's content ("Agenda.dat", "agferiad.tbl", "agsignos.tbl") and the rules
// it was computed from ("agregras.tbl"). In the disk's own year the views show the disk's content
// as it is. In another year the content is computed from the rules by the disk builder's own
// computation (AgendaYearContent.h), so the holidays, the feasts counted from Easter, the signs
// and the moon's phases fall on their dates of that year; the "você sabia" texts, which belong to
// a month and day, are the disk's of the same day. A disk without the rules (or with rules that do
// not read) is shown as it is in every year, and a year beyond the computation's range shows days
// without the almanac's content.

#include "framework/runtime/Value.h"

#include <cstdint>

class AgendaContent {
public:
    // Opens the content of the year from the disk's content archive (openAgendaContent, shared
    // by the years a view shows: the archive is opened once); the disk's holidays and icons are
    // the views' "Feriados" and "Signos&Luas" as their resource names them (nil when missing).
    void open(int32_t year, const qelValue& archive, const qelValue& diskHolidays, const qelValue& diskIcons);
    // Releases what was computed and the archive.
    void close();

    // Element `element` of the record of the day of the year; nil when there is none.
    qelValue element(int32_t dayOfYear, int32_t element) const;
    // The days of the year that are holidays: a list of ints, or nil.
    const qelValue& holidays() const { return m_holidays; }
    // The icons' table by day key (agendaDayKey) with its mask and offset, or nil.
    const qelValue& icons() const { return m_icons; }

private:
    // Computes the year from the disk's rules; false when the disk has none that read.
    bool compute(int32_t year, const qelValue& diskIcons);

    qelValue m_archive;
    // The archive, or the list of the computed year's records.
    qelValue m_records;
    qelValue m_holidays;
    qelValue m_icons;
};
