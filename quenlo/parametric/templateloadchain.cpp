#include "parametric/templateloadchain.h"

#include "mfc/cstring.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <algorithm>

const char* const CTemplateLoadChain::kCycleFormat =
    "템플릿이 자기 자신을 삽입하므로 이 삽입은 읽지 않았습니다: %s";
const char* const CTemplateLoadChain::kDepthFormat =
    "템플릿 삽입이 %d 단계보다 깊으므로 이 삽입은 읽지 않았습니다: %s";

namespace {

std::vector<std::string>& Chain()
{
    thread_local std::vector<std::string> chain;
    return chain;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Report(const CStringA& text)
{
    ZorvLogWriter::GetInstance()->Write("%s", text.GetString());
    ShowMessageBox(text.Str(), std::string(), MB_OK | MB_ICONWARNING);
}

}  // namespace

CTemplateLoadChain::CTemplateLoadChain(const std::string& path)
{
    std::vector<std::string>& chain = Chain();
    CStringA text;
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        text.Format(kCycleFormat, DescribeChain(path).c_str());
    } else if (static_cast<int>(chain.size()) >= kMaxDepth) {
        text.Format(kDepthFormat, kMaxDepth, DescribeChain(path).c_str());
    } else {
        chain.push_back(path);
        return;
    }
    m_refused = true;
    Report(text);
}

CTemplateLoadChain::~CTemplateLoadChain()
{
    if (!m_refused && !Chain().empty())
        Chain().pop_back();
}

const std::vector<std::string>& CTemplateLoadChain::Files() { return Chain(); }

std::string CTemplateLoadChain::DescribeChain(const std::string& path)
{
    std::string text;
    for (const std::string& file : Chain()) {
        text += FileNameOf(file);
        text += " → ";
    }
    return text + FileNameOf(path);
}
