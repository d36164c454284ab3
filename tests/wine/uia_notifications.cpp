// Listens, as a screen reader on Windows does, for the UI Automation
// notifications of a top-level window and all it holds, and prints the first
// one: "listening" once the handler is in place, then its kind, processing,
// activity id and sender's name, and its display string on a line of its own,
// in UTF-8. Exits 1 when Windows will not take the handler, and 3 when no
// notification comes within the given seconds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>
// The interfaces' ids, defined here: the toolchain's libuuid lacks the newer ones.
#include <initguid.h>
#include <uiautomation.h>

namespace {

std::string utf8(const wchar_t* text)
{
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Lives on main's stack, past its registration: counting references frees
// nothing.
class Handler final : public IUIAutomationNotificationEventHandler
{
public:
    explicit Handler(HANDLE heard) : heard_(heard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IUIAutomationNotificationEventHandler) {
            *out = static_cast<IUIAutomationNotificationEventHandler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&references_); }

    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement* sender,
                                                      NotificationKind kind,
                                                      NotificationProcessing processing,
                                                      BSTR display, BSTR activity) override
    {
        // Only the first is printed: the main thread ends at it.
        if (InterlockedExchange(&heard_once_, 1) != 0)
            return S_OK;
        BSTR name = nullptr;
        if (sender != nullptr)
            sender->get_CurrentName(&name);
        std::printf("notification kind %d processing %d activity \"%s\" sender \"%s\"\n",
                    static_cast<int>(kind), static_cast<int>(processing), utf8(activity).c_str(),
                    utf8(name).c_str());
        std::printf("%s\n", utf8(display).c_str());
        std::fflush(stdout);
        SysFreeString(name);
        SetEvent(heard_);
        return S_OK;
    }

private:
    HANDLE heard_;
    LONG references_ = 1;
    LONG heard_once_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: uia_notifications <window title> <seconds>\n");
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    // The handler is called on UI Automation's own threads.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation* automation = nullptr;
    IUIAutomation5* automation5 = nullptr;
    IUIAutomationElement* element = nullptr;
    HRESULT result = CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IUIAutomation, reinterpret_cast<void**>(&automation));
    if (SUCCEEDED(result))
        result =
            automation->QueryInterface(IID_IUIAutomation5, reinterpret_cast<void**>(&automation5));
    if (SUCCEEDED(result))
        result = automation5->ElementFromHandle(window, &element);
    if (FAILED(result)) {
        std::fprintf(stderr, "no UI Automation element for the window: 0x%08lx\n",
                     static_cast<unsigned long>(result));
        return 1;
    }
    BSTR framework = nullptr;
    element->get_CurrentFrameworkId(&framework);
    std::fprintf(stderr, "the window's element comes from framework \"%s\"\n",
                 utf8(framework).c_str());
    SysFreeString(framework);

    const HANDLE heard = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Handler handler(heard);
    result =
        automation5->AddNotificationEventHandler(element, TreeScope_Subtree, nullptr, &handler);
    if (FAILED(result)) {
        std::fprintf(stderr, "AddNotificationEventHandler failed: 0x%08lx\n",
                     static_cast<unsigned long>(result));
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);

    const DWORD waited = WaitForSingleObject(heard, static_cast<DWORD>(atoi(argv[2])) * 1000);
    automation5->RemoveNotificationEventHandler(element, &handler);
    if (waited != WAIT_OBJECT_0) {
        std::fprintf(stderr, "no notification in %s s\n", argv[2]);
        return 3;
    }
    return 0;
}
