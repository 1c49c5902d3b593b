#include "install/ddetransport.h"

#include <windows.h>

#include <ddeml.h>

namespace zentrel {

namespace {

HDDEDATA CALLBACK ignoreTransactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// Starts Program Manager once, minimised and without taking the activation.
void startProgramManager() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    wchar_t commandLine[] = L"progman";
    if (CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        WaitForInputIdle(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace

DdeTransport::~DdeTransport() {
    close();
}

bool DdeTransport::connect(const wchar_t* topicName) {
    const DWORD instance = m_instance;
    HSZ service = DdeCreateStringHandleW(instance, L"progman", CP_WINUNICODE);
    HSZ topic = DdeCreateStringHandleW(instance, topicName, CP_WINUNICODE);
    m_conversation = DdeConnect(instance, service, topic, nullptr);
    DdeFreeStringHandle(instance, topic);
    DdeFreeStringHandle(instance, service);
    return m_conversation != nullptr;
}

bool DdeTransport::connectAnyTopic() {
    // Windows' shell answers the empty topic; Wine's Program Manager answers only its own topic name.
    return connect(L"") || connect(L"PROGMAN");
}

bool DdeTransport::open() {
    DWORD instance = 0;
    if (DdeInitializeW(&instance, ignoreTransactions, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    m_instance = instance;
    if (connectAnyTopic())
        return true;
    startProgramManager();
    return connectAnyTopic();
}

bool DdeTransport::execute(const QString& command) {
    if (!m_conversation || command.size() - 2 > kLongestCommand)
        return false;
    QByteArray text = command.toLocal8Bit();
    text.append('\0');
    const HDDEDATA started = DdeClientTransaction(
        reinterpret_cast<LPBYTE>(text.data()), static_cast<DWORD>(text.size()),
        static_cast<HCONV>(m_conversation), nullptr, CF_TEXT, XTYP_EXECUTE, TIMEOUT_ASYNC, nullptr);
    return started != nullptr;
}

void DdeTransport::close() {
    if (m_conversation)
        DdeDisconnect(static_cast<HCONV>(m_conversation));
    m_conversation = nullptr;
    if (m_instance)
        DdeUninitialize(m_instance);
    m_instance = 0;
}

} // namespace zentrel
