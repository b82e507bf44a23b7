// The floor an apply is measured against: what an enable run writes to one target, written
// straight through the Notes store in one transaction, with no plan, backup, engine or report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "notes/admin.h"

// Copies every design element of the template into the target, stores the database script
// with the client calls added, adds the client subform to the end of every form's body and,
// when settings are given, saves them as the settings profile; all in one transaction.
void WriteAsOneTransaction(const notes::admin::Database &templateDb,
                           const std::filesystem::path &target, const std::string &user,
                           const std::vector<notes::admin::Item> &settings);
