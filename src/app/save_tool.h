#pragma once
// The save-file tools of the command line: a save file shown as JSON, and JSON written as one.
//
// The JSON is one object whose "$type" names the record ("GameUserData", "EventData",
// "NotificateData", "List<EventData>", "List<NotificateData>"), with the record's fields by
// their names; a list has its entries under "items". Absent texts are null.

#include <iosfwd>
#include <string>

namespace tales {

// Prints the record in FILE as JSON on OUT. Returns 0, or 1 with a message on ERR.
int SaveDump(const std::string& file, std::ostream& out, std::ostream& err);

// Reads one record as JSON from IN and puts it in FILE. Returns 0, or 1 with a message on ERR;
// FILE is then left as it was. Fields left out keep the defaults of a fresh record.
int SaveWrite(const std::string& file, std::istream& in, std::ostream& err);

}  // namespace tales
