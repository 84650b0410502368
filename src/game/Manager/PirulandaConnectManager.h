// The service facade that every screen calls: a service id, the server path of the same
// service, an input record and a callback give one reply record (the ServiceResponse:
// status "success" or "error", message, code, cmd and optional data). Every call is
// answered by the local services within the call (see PirulandaLocalConnectManager);
// nothing is sent to a server. Class-level throughout. Also keeps the loading screen.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class BitmapData;
class Container;
class DisplayObject;
class Shape;
} // namespace platform

namespace game {

class PirulandaConnectManager {
public:
    using Callback = std::function<void(const platform::Value& response)>;
    using Notifier = std::shared_ptr<platform::EventDispatcher>;

    static constexpr const char* SERVICE_DRESSUP_LOADITENS = "loadItens";
    static constexpr const char* SERVICE_DRESSUP_SAVEEQUIP = "saveEquip";
    static constexpr const char* SERVICE_DRESSUP_BUY = "buyItem";
    static constexpr const char* SERVICE_SIDEMENU_UPDATE = "update";
    static constexpr const char* SERVICE_AVATAR_SAVE = "saveAvatar";
    static constexpr const char* SERVICE_ALBUM_SAVE = "SaveAlbum";
    static constexpr const char* SERVICE_ALBUM_LOAD = "loadAlbum";
    static constexpr const char* SERVICE_ALBUM_DELETE = "deleteImage";
    static constexpr const char* SERVICE_ACHIEVEMENT_COMPLETE = "completeAchievement";
    static constexpr const char* SERVICE_ACHIEVEMENT_AGE = "saveAgeAchievement";
    static constexpr const char* SERVICE_ACHIEVEMENT_SHOES = "saveShoeAchievement";
    static constexpr const char* SERVICE_LOGIN_REGISTER = "register";
    static constexpr const char* SERVICE_LOGIN_LOGIN = "login";
    static constexpr const char* SERVICE_LOGIN_RECOVER = "request_recover";
    static constexpr const char* SERVICE_PALLET_DATA = "getData";
    static constexpr const char* SERVICE_MANICURE_DATA = "getManicureData";
    static constexpr const char* SERVICE_MANICURE_SAVE = "getManicureSave";
    static constexpr const char* SERVICE_MAKEUP_SAVE = "getMakeupSave";
    static constexpr const char* SERVICE_SCORE_SAVE = "getScoreSave";
    static constexpr const char* SERVICE_TUTORIAL_SAVE = "tutorialSave";
    static constexpr const char* SERVICE_SAVE_ZULIO = "saveZulio";

    // Makes the shared notifier and prepares the loading screen (which needs the core's
    // asset manager with the loading library loaded; without it calls run unseen).
    static void init();
    // The shared notifier: "ConnectEvent.onComplete" for every service, whoever called.
    static Notifier manager();

    // Answers the call at once: the callback and then the notification have run when it
    // returns. Never raises for a failure of the service: that is an error reply. A
    // photo for "SaveAlbum" comes as `bitData` (the record cannot hold a picture).
    static Notifier loadService(const std::string& name, const std::string& link,
                                const platform::Value& data = {}, Callback func = {},
                                std::optional<platform::HttpHeader> header = {},
                                std::shared_ptr<const platform::BitmapData> bitData = nullptr);

    // The loading screen: "LoadingScreen" with a black backdrop at 0.8 behind it, shown
    // on the external canvas. Without init (or without its library) these do nothing.
    static void initLoading();
    static void openLoading();
    static void closeLoading();
    static std::shared_ptr<platform::DisplayObject> loadingScreen();
    // Forgets the loading screen (tests and program end).
    static void releaseLoading();

protected:
    static std::shared_ptr<platform::Container> loading_;
    static std::shared_ptr<platform::Shape> backdrop_;
};

} // namespace game
