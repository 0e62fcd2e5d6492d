#include "tools/testserver/LineWords.h"

std::vector<std::string_view> SplitWords(std::string_view kLine) {
    std::vector<std::string_view> kWords;
    std::size_t uiAt = 0;
    while (uiAt < kLine.size()) {
        while (uiAt < kLine.size() && (kLine[uiAt] == ' ' || kLine[uiAt] == '\t')) {
            uiAt++;
        }
        const std::size_t uiStart = uiAt;
        while (uiAt < kLine.size() && kLine[uiAt] != ' ' && kLine[uiAt] != '\t') {
            uiAt++;
        }
        if (uiAt > uiStart) {
            kWords.push_back(kLine.substr(uiStart, uiAt - uiStart));
        }
    }
    return kWords;
}
