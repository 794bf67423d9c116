// The hooks told of the progress of long reads.

#include "platform/data/ReadProgress.h"

#include <vector>

namespace data {

namespace {

std::vector<ReadProgressHook> &hooks()
{
    static std::vector<ReadProgressHook> installed;
    return installed;
}

}  // namespace

ReadProgressScope::ReadProgressScope(ReadProgressHook hook) { hooks().push_back(std::move(hook)); }

ReadProgressScope::~ReadProgressScope() { hooks().pop_back(); }

bool readProgressWatched() { return !hooks().empty(); }

bool reportReadProgress(const ReadProgress &progress)
{
    bool goOn = true;
    const std::vector<ReadProgressHook> current = hooks();  // a hook may install another
    for (const ReadProgressHook &hook : current)
        goOn = (!hook || hook(progress)) && goOn;
    return goOn;
}

}  // namespace data
