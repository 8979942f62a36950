/*
 * Gathers template build problems in one list shared by the whole program until a caller takes
 * them.
 */
#include "game/core/TemplateRef.h"

namespace twofold {

namespace {
std::vector<std::string>& Problems() {
    // Created on the first call, so it exists whenever a problem is noted.
    static std::vector<std::string> problems;
    return problems;
}
}  // namespace

std::vector<std::string> TakeTemplateProblems() { return std::exchange(Problems(), {}); }

void NoteTemplateProblem(const std::string& problem) { Problems().push_back(problem); }

}  // namespace twofold
