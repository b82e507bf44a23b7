// The record of every box MessageBoxA showed and what it answered.
#include <utility>
#include <vector>

#include "message_box_parts.h"

namespace win {
namespace {

std::vector<message_box_recorder::Record> &Kept()
{
    static std::vector<message_box_recorder::Record> records;
    return records;
}

}  // namespace

void message_box::Record(message_box_recorder::Record record)
{
    Kept().push_back(std::move(record));
}

namespace message_box_recorder {

std::vector<Record> Records() { return Kept(); }

void Clear()
{
    Kept().clear();
    message_box::ForgetQueuedAnswers();
}

}  // namespace message_box_recorder
}  // namespace win
