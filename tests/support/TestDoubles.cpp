/*
 * Records what the program under test does through its settings, prompter and view ports, so tests
 * can inspect the public fields afterwards. Settings live in one map keyed "section/key", and each
 * write also appends "section/key=value" to writes. The prompter answers from the front of its
 * queue, then with its default.
 */
#include "tests/support/TestDoubles.h"

namespace qv::test {

int MemorySettings::GetInt(const std::string& section, const std::string& key, int fallback) const {
    const auto it = values.find(section + "/" + key);
    if (it == values.end())
        return fallback;
    try {
        std::size_t used = 0;
        // stoi must use the whole text: "3x" stops after 1 of 2 characters and gives the fallback;
        // non-numbers and out-of-range values throw and also give the fallback.
        const int value = std::stoi(it->second, &used);
        return used == it->second.size() ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

std::string MemorySettings::GetString(const std::string& section, const std::string& key,
                                      const std::string& fallback) const {
    const auto it = values.find(section + "/" + key);
    return it == values.end() ? fallback : it->second;
}

void MemorySettings::WriteInt(const std::string& section, const std::string& key, int value) {
    values[section + "/" + key] = std::to_string(value);
    writes.push_back(section + "/" + key + "=" + std::to_string(value));
}

void MemorySettings::WriteString(const std::string& section, const std::string& key,
                                 const std::string& value) {
    values[section + "/" + key] = value;
    writes.push_back(section + "/" + key + "=" + value);
}

bool ScriptedPrompter::AskYesNo(const std::string& question, MessageIcon icon) {
    questions.push_back(question);
    questionIcons.push_back(icon);
    if (answers.empty())
        return defaultAnswer_;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedPrompter::AskYesNoDefaultNo(const std::string& question, MessageIcon icon) {
    // Recorded here and, through AskYesNo, also in questions, answered from the same script.
    defaultNoQuestions.push_back(question);
    return AskYesNo(question, icon);
}

void ScriptedPrompter::ShowMessage(const std::string& text, MessageIcon icon) {
    messages.push_back(text);
    messageIcons.push_back(icon);
}

void RecordingView::ShowDayText(const std::string& newText) {
    text = newText;
    // Showing day text makes the view read-only and clears the no-file flag; ShowNoFileText leaves
    // readOnly and showCount as they were.
    readOnly = true;
    showingNoFileText = false;
    ++showCount;
}

void RecordingView::ShowNoFileText(const std::string& newText) {
    text = newText;
    showingNoFileText = true;
}

bool RecordingView::FindAndSelect(const std::string& wanted) {
    // Every search is recorded, even a miss, and a miss leaves the earlier selection in place.
    searches.push_back(wanted);
    if (text.find(wanted) == std::string::npos)
        return false;
    selection = wanted;
    return true;
}

} // namespace qv::test
