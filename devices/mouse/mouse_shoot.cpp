// The mouse's recoil data: its page's shoot panel and the write of the four guns' image.
#include "devices/device_io.h"
#include "devices/link_sequence.h"
#include "devices/mouse/mouse_device.h"
#include "devices/mouse/shoot_control_ui.h"
#include "platform/debug.h"
#include "platform/text.h"

void CZanithMouseDevice::BindDeviceLayout() {
    CZanithKeyedDevice::BindDeviceLayout();
    if (CShootControlUI* panel = ShootPanel()) {
        panel->SetShootFolders(ProfileFolder(), DefaultDataFolder());
        panel->InitShootPanel();
        panel->SelectGun(0);
        panel->SelectBullet(0);
    }
}

CShootControlUI* CZanithMouseDevice::ShootPanel() const {
    return FindSubControlAs<CShootControlUI>(const_cast<CZanithMouseDevice*>(this), L"ShootControlItem");
}

CShootStore CZanithMouseDevice::ShootStore() const {
    return CShootStore(ProfileFolder(), DefaultDataFolder());
}

std::string CZanithMouseDevice::WriteShootBlock(std::function<void(int result)> done) {
    ShootBlock block = ShootStore().Block();
    if (!block.problem.empty()) {
        return block.problem + "; nothing was sent";
    }
    if (!Link().IsOpen()) {
        return "the mouse is not connected";
    }
    PostExchange([this, image = std::move(block.bytes), done = std::move(done)](CCommandLink& link) {
        const int result = SendShootImage(link, image);
        m_lastShootWrite = result;
        if (result != LINK_OK) {
            DebugLine(L"mouse: writing the recoil data failed: " + std::to_wstring(result));
        }
        if (IDeviceHost* host = Host(); host != nullptr && done) {
            host->PostToUi([done, result] { done(result); });
        }
    });
    return {};
}

int CZanithMouseDevice::SendShootImage(CCommandLink& link, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> info(kDeviceInfoSize, 0);
    const int read = link.QueryReceiverLink() ? link.ReadDeviceInfo(info.data()) : LINK_DEVICE_ABSENT;
    if (read == LINK_OK) {
        KeepInfoBlock(std::move(info));
    } else if (CCommandSequence::IsNoAnswer(read)) {
        return read;  // the image does not depend on the block: only a mouse that is gone ends here
    }
    CLinkSequence run(link, true);
    const bool begun = run([&] { return link.BeginTransfer(); });
    run([&] { return link.WriteShootData(image.data(), static_cast<uint32_t>(image.size())); });
    if (run.Result() == LINK_OK) {
        run([&] { return link.EndTransfer(); });
    } else if (begun && !CCommandSequence::IsNoAnswer(run.Result())) {
        CLinkSequence close(link, true);  // a refused chunk: the transfer is closed all the same
        close([&] { return link.EndTransfer(); });
    }
    return run.Result();
}
