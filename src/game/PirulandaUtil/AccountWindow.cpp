// The adult's account window: see AccountWindow.h.
#include "game/PirulandaUtil/AccountWindow.h"

#include "game/Manager/SaveJournal.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

namespace game {

namespace account = windows::account;
using platform::Value;

namespace {

constexpr double BUTTON_SPACING = 240;
constexpr double STAGE_CENTRE_X = 544;
constexpr uint32_t TAB = 9;
constexpr double MIDDLE_Y = 270;
// The start waits for these answers: a server that takes longer counts as away.
constexpr long ANSWER_TIMEOUT_MS = 15000;

// showStep() hides every button named here before it shows those of the step, so a button missing
// from this list would stay visible in steps that do not want it.
const char* const ALL_BUTTONS[] = {
    account::BUTTON_ENTER, account::BUTTON_CREATE, account::BUTTON_FORGOT, account::BUTTON_SEND,
    account::BUTTON_RETRY, account::BUTTON_BACK,   account::BUTTON_LATER};

// The three facts about a field share one index: labels[i] and masked[i] belong to entries_[i],
// and submit() reads the same positions. The two lists must be equally long and no longer than
// entries_.
struct StepLayout {
    std::vector<const char*> labels; // the fields shown, from the first
    std::vector<bool> masked;
    std::vector<const char*> buttons;
    const char* prompt;
};

// The layouts are built once and live as long as the program, so the returned reference stays
// valid. Each has at least two buttons; showStep() needs at least one, because it subtracts 1 from
// an unsigned count.
const StepLayout& layoutOf(AccountWindow::Step step) {
    using S = AccountWindow::Step;
    using W = AccountWindow;
    static const StepLayout LOGIN{
        {W::LABEL_LOGIN, W::LABEL_PASSWORD},
        {false, true},
        {account::BUTTON_ENTER, account::BUTTON_CREATE, account::BUTTON_FORGOT},
        W::LOGIN_PROMPT};
    static const StepLayout CREATE{
        {W::LABEL_LOGIN, W::LABEL_PASSWORD, W::LABEL_CHILD, W::LABEL_EMAIL},
        {false, true, false, false},
        {account::BUTTON_CREATE, account::BUTTON_BACK},
        W::CREATE_PROMPT};
    static const StepLayout RECOVER{
        {W::LABEL_LOGIN}, {false}, {account::BUTTON_SEND, account::BUTTON_BACK}, W::RECOVER_PROMPT};
    static const StepLayout CODE{{W::LABEL_CODE, W::LABEL_NEW_PASSWORD},
                                 {false, true},
                                 {account::BUTTON_ENTER, account::BUTTON_BACK},
                                 W::CODE_PROMPT};
    static const StepLayout AWAY{
        {}, {}, {account::BUTTON_RETRY, account::BUTTON_LATER}, W::UNREACHABLE};
    switch (step) {
    case S::Login:
        return LOGIN;
    case S::Create:
        return CREATE;
    case S::Recover:
        return RECOVER;
    case S::RecoverCode:
        return CODE;
    case S::Unreachable:
        // Unreachable leaves the switch and gets AWAY below, which also gives the function a
        // result for a value outside the list.
        break;
    }
    return AWAY;
}

} // namespace

// The HTTP client is kept by reference and must outlive the window, whose destructor may still
// cancel a request on it. Either callback may be empty; both are tested before they are called.
AccountWindow::AccountWindow(platform::HttpClient& http, Done done, Later later)
    : WindowObject2(account::CLASS, windows::LIBRARY), http_(http), done_(std::move(done)),
      later_(std::move(later)) {}

// The stage listeners hold a plain pointer to this window, so they must be gone before it is. An
// id of 0 in inFlight_ means that no request is running.
AccountWindow::~AccountWindow() {
    if (inFlight_) http_.cancel(inFlight_);
    stopListening();
}

// Besides the window's own lines and labels the list has the texts named SERVER_. onAnswer() does
// not choose among those: it shows whatever message the reply carries.
std::vector<std::string> AccountWindow::texts() {
    return {TITLE,
            LOGIN_PROMPT,
            CREATE_PROMPT,
            RECOVER_PROMPT,
            CODE_PROMPT,
            MISSING,
            MISSING_NAME,
            MISSING_CODE,
            WAITING,
            UNREACHABLE,
            LABEL_LOGIN,
            LABEL_PASSWORD,
            LABEL_CHILD,
            LABEL_EMAIL,
            LABEL_CODE,
            LABEL_NEW_PASSWORD,
            SERVER_WRONG_LOGIN,
            SERVER_NAME_TAKEN,
            SERVER_CODE_SENT};
}

void AccountWindow::onActivate() {
    WindowObject2::onActivate();
    if (built_) return; // show() activates again
    // Set before build() and not after, because build() calls show(), which comes back here and
    // would build everything a second time.
    built_ = true;
    build();
}

void AccountWindow::onDetach() {
    stopListening();
    WindowObject2::onDetach();
}

// May be called any number of times: the list of listeners is empty after the first, and the rest
// does nothing.
void AccountWindow::stopListening() {
    platform::Host* host = platform::Host::installed();
    if (!host) return;
    for (platform::ListenerId id : stageListeners_)
        host->stage().removeEventListener(id);
    // Having listeners is the sign that this window switched the text input on. Without the test,
    // a late call, such as the one from the destructor, could switch it off under another user of
    // the keyboard.
    if (!stageListeners_.empty()) {
        host->setTextInputSecret(false);
        host->setTextInputActive(false);
    }
    stageListeners_.clear();
}

// The order matters towards the end: showStep() needs the entries, the resting height of the line
// and the stage listeners, so all of these are made before the first step is shown.
void AccountWindow::build() {
    if (auto content = std::dynamic_pointer_cast<platform::Container>(getContent()))
        content->addChildAt(Assets::getStageSprite(0, 0.8), 0); // the screen behind, dimmed
    setText(account::TITLE, TITLE);
    // The height is noted before showStep() moves the line, and steps with fields put it back
    // there.
    if (auto line = findChild(account::TEXT)) lineY_ = line->y();
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto field = std::dynamic_pointer_cast<platform::Container>(findChild(account::FIELDS[i]));
        entries_[i] = std::make_unique<TextEntry>(field, false);
        int index = int(i);
        // Choosing a field does not go through press(), so the focus can move while the server is
        // asked; typing is still ignored then by onText() and onKey().
        addButtonListener(account::FIELDS[i], [this, index](engine::WindowButtonEvent2&) {
            ClubSounds::playSoundEffect(sounds::SOUND_CONFIRM);
            focusEntry(index);
        });
    }
    addButtonListener(account::BUTTON_ENTER,
                      [this](engine::WindowButtonEvent2&) { press([this] { submit(); }); });
    // One button with two meanings: in the login step it opens the form for a new account, in that
    // form it sends it.
    addButtonListener(account::BUTTON_CREATE, [this](engine::WindowButtonEvent2&) {
        press([this] {
            if (step_ == Step::Create)
                submit();
            else
                showStep(Step::Create);
        });
    });
    addButtonListener(account::BUTTON_FORGOT, [this](engine::WindowButtonEvent2&) {
        press([this] { showStep(Step::Recover); });
    });
    addButtonListener(account::BUTTON_SEND,
                      [this](engine::WindowButtonEvent2&) { press([this] { submit(); }); });
    addButtonListener(account::BUTTON_BACK, [this](engine::WindowButtonEvent2&) {
        press([this] { showStep(Step::Login); });
    });
    addButtonListener(account::BUTTON_RETRY, [this](engine::WindowButtonEvent2&) {
        press([this] {
            // The step has to be restored before the request is repeated, since post() notes step_
            // as the place to return to and onAnswer() judges the reply by it. showStep() empties
            // the fields, so the request is sent from the saved values and not from the screen.
            showStep(retryStep_, WAITING);
            post(lastService_, lastPath_, lastFields_);
        });
    });
    addButtonListener(account::BUTTON_LATER, [this](engine::WindowButtonEvent2&) {
        press([this] {
            // The keyboard is given up before the owner is told, so no key reaches this window
            // once the owner has moved on.
            stopListening();
            if (later_) later_();
        });
    });
    // Reads out the latest line again, be it a prompt, an error or the server's own message, since
    // say() keeps each one.
    addButtonListener(windows::BUTTON_SPEAK,
                      [this](engine::WindowButtonEvent2&) { Voice::say(message_); });

    if (platform::Host* host = platform::Host::installed()) {
        platform::Stage& stage = host->stage();
        stageListeners_.push_back(stage.addEventListener(
            platform::EventType::TEXT_INPUT, [this](platform::Event& e) { onText(e); }));
        stageListeners_.push_back(stage.addEventListener(platform::EventType::KEY_DOWN,
                                                         [this](platform::Event& e) { onKey(e); }));
        host->setTextInputActive(true);
    }
    show();
    showStep(Step::Login);
}

// A press while the server is asked is not taken: one request at a time.
void AccountWindow::press(const std::function<void()>& action) {
    // inFlight_ is set when post() sends and goes back to 0 with the answer or the failure, so the
    // buttons come alive again by themselves.
    if (inFlight_) return;
    ClubSounds::playSoundEffect(sounds::SOUND_CONFIRM);
    action();
}

// Puts the window into a step: fields, buttons, line and focus all follow the step's layout. An
// empty message stands for the step's own prompt.
void AccountWindow::showStep(Step step, const std::string& message) {
    step_ = step;
    const StepLayout& layout = layoutOf(step);
    for (size_t i = 0; i < entries_.size(); ++i) {
        bool shown = i < layout.labels.size();
        entries_[i]->field()->setVisible(shown);
        // Hidden fields are emptied too, so nothing typed in one step, a password above all, turns
        // up in another.
        entries_[i]->setText("");
        if (shown) {
            entries_[i]->setLabel(layout.labels[i]);
            entries_[i]->setMasked(layout.masked[i]);
        }
    }
    for (const char* name : ALL_BUTTONS)
        if (auto button = findChild(name)) button->setVisible(false);
    // Centres the row of buttons on the stage: three stand at 304, 544 and 784, two at 424 and
    // 664.
    double first = STAGE_CENTRE_X - BUTTON_SPACING * double(layout.buttons.size() - 1) / 2;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (auto button = findChild(layout.buttons[i])) {
            button->setVisible(true);
            button->setX(first + BUTTON_SPACING * double(i));
        }
    }
    // Without fields the line stands in the middle of the card, else below the fields.
    if (auto line = findChild(account::TEXT)) line->setY(layout.labels.empty() ? MIDDLE_Y : lineY_);
    // Comes after the masks are set, because focusEntry() asks the field whether it is masked. A
    // step without fields gets -1, which means no focus.
    focusEntry(layout.labels.empty() ? -1 : 0);
    say(message.empty() ? layout.prompt : message);
}

// Every line the window shows goes through here, so the text on the card, the voice and the repeat
// button agree. The error flag adds only the sound of failure.
void AccountWindow::say(const std::string& message, bool error) {
    message_ = message;
    setText(account::TEXT, message);
    if (error) ClubSounds::playSoundEffect(sounds::SOUND_FAIL);
    platform::Trace::emit(
        "window", Value::object({{"class", account::CLASS}, {"title", TITLE}, {"text", message}}));
    Voice::say(message);
}

void AccountWindow::focusEntry(int index) {
    focus_ = index;
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->setFocus(int(i) == index);
    // A password is typed as one on a tablet's keyboard: nothing suggested, nothing learnt.
    platform::Host* host = platform::Host::installed();
    // Without stage listeners the window no longer owns the text input and leaves its mode alone.
    // The test for a negative index comes first, as -1 is not a place in entries_.
    if (host && !stageListeners_.empty())
        host->setTextInputSecret(index >= 0 && entries_[size_t(index)]->masked());
}

void AccountWindow::onText(platform::Event& e) {
    auto* typed = dynamic_cast<platform::TextEvent*>(&e);
    if (!typed || focus_ < 0 || inFlight_) return;
    entries_[size_t(focus_)]->type(typed->text);
}

// Keys are ignored while a request runs, so a second press of Enter cannot send the form twice.
void AccountWindow::onKey(platform::Event& e) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&e);
    if (!key || inFlight_) return;
    size_t shown = layoutOf(step_).labels.size();
    if (key->keyCode == platform::Keyboard::BACKSPACE && focus_ >= 0) {
        entries_[size_t(focus_)]->backspace();
    } else if (key->keyCode == TAB && shown > 0) {
        focusEntry(int((size_t(focus_ + 1)) % shown));
    } else if (key->keyCode == platform::Keyboard::ENTER) {
        // Enter walks through the fields and sends only from the last one. In the login step it
        // goes from the name to the password, and the next press submits.
        if (focus_ >= 0 && size_t(focus_ + 1) < shown)
            focusEntry(focus_ + 1);
        else if (step_ != Step::Unreachable)
            submit();
    }
}

// Checks the fields of the current step and sends them. A missing one ends in a spoken error and
// no request, with the typed text left in place.
void AccountWindow::submit() {
    auto typed = [this](size_t i) { return entries_[i]->text(); };
    switch (step_) {
    case Step::Login:
        if (typed(0).empty() || typed(1).empty()) return say(MISSING, true);
        post("login", "login/login.php",
             Value::object({{"login", typed(0)}, {"password", typed(1)}}));
        break;
    case Step::Create:
        // Only the name and the password are required; the child's name and the e-mail are sent
        // even when empty.
        if (typed(0).empty() || typed(1).empty()) return say(MISSING, true);
        post("register", "login/register.php",
             Value::object({{"login", typed(0)},
                            {"password", typed(1)},
                            {"name", typed(2)},
                            {"email", typed(3)}}));
        break;
    case Step::Recover:
        if (typed(0).empty()) return say(MISSING_NAME, true);
        // Kept aside because the next step empties the fields and no longer asks for the name, yet
        // must send it along with the code.
        recoverLogin_ = typed(0);
        post("request_recover", "login/request_recover.php",
             Value::object({{"login", recoverLogin_}}));
        break;
    case Step::RecoverCode:
        if (typed(0).empty() || typed(1).empty()) return say(MISSING_CODE, true);
        // The same service as in the step before; here the code and the new password go with the
        // name. onAnswer() tells the two apart by step_.
        post("request_recover", "login/request_recover.php",
             Value::object({{"login", recoverLogin_}, {"code", typed(0)}, {"password", typed(1)}}));
        break;
    case Step::Unreachable:
        break;
    }
}

// Sends one form and remembers all that the retry button needs: service, path, fields and step.
// Each call draws a new request id, so a retry goes out under an id of its own.
void AccountWindow::post(const std::string& service, const std::string& path, Value fields) {
    lastService_ = service;
    lastPath_ = path;
    lastFields_ = fields;
    retryStep_ = step_;
    Value sent = fields;
    sent.set("service", service);
    sent.set("request_id", SaveJournal::newRequestId());
    platform::HttpRequest request =
        platform::HttpRequest::postForm(ClubServer::address(path), sent);
    request.timeoutMs = ANSWER_TIMEOUT_MS;
    platform::HttpCallbacks callbacks;
    // The answer may come when the window is gone, so the callbacks hold it weakly and then do
    // nothing to it.
    std::weak_ptr<Component> weak = weak_from_this();
    callbacks.onComplete = [weak](const platform::HttpResponse& response) {
        if (auto self = std::static_pointer_cast<AccountWindow>(weak.lock())) {
            // Cleared before the answer is handled: an error leaves the same step open, and its
            // buttons and keys must work again.
            self->inFlight_ = 0;
            self->onAnswer(response.status, response.text());
        }
    };
    callbacks.onFailure = [weak](const std::string& message) {
        platform::debugLog("Servidor do clube fora de alcance: " + message);
        if (auto self = std::static_pointer_cast<AccountWindow>(weak.lock())) {
            self->inFlight_ = 0;
            self->onNoAnswer();
        }
    };
    inFlightService_ = service;
    say(WAITING);
    inFlight_ = http_.send(std::move(request), std::move(callbacks));
}

// Sorts a reply into three outcomes: no usable answer, a refusal with a message, or success, which
// leads to the code step or to a session.
void AccountWindow::onAnswer(long status, const std::string& text) {
    Value reply;
    try {
        reply = Value::parseJson(text);
    } catch (const platform::Error&) {
    }
    // A reply without a text status counts as no answer, and so does any code from 500 up. A 4xx
    // code with a proper body passes, so the server's own message about a wrong login can be
    // shown.
    if (!reply.isObject() || !reply.get("status").isText() || status >= 500) return onNoAnswer();
    std::string message = reply.get("message").asText();
    if (reply.get("status").text() != "success") {
        // Typed again, never kept: the password field starts empty.
        if (step_ == Step::Login || step_ == Step::Create) entries_[1]->setText("");
        if (step_ == Step::RecoverCode) entries_[1]->setText("");
        return say(message.empty() ? UNREACHABLE : message, true);
    }
    // Asking for a code succeeds without a session, so it must branch off before the token is
    // looked for. In the code step the same service goes on to the checks below, as a login does.
    if (inFlightService_ == "request_recover" && step_ == Step::Recover)
        return showStep(Step::RecoverCode,
                        message.empty() ? CODE_PROMPT : message + " " + CODE_PROMPT);
    Value data = reply.get("data");
    // Success without a token or a user gives nothing to start with, so it is handled as if the
    // server had not answered.
    if (!data.isObject() || data.get("token").asText().empty() || data.get("user").isNone()) {
        platform::debugLog("Resposta de conta sem sessão: " + text);
        return onNoAnswer();
    }
    // The name comes from the sent fields and not from the screen, which a retry has emptied. It
    // is there after a recovery as well, since that form also sends a login.
    ClubServer::Session session{data.get("token").asText(), data.get("user").asText(),
                                lastFields_.get("login").asText()};
    bool created = step_ == Step::Create;
    for (auto& entry : entries_)
        entry->setText(""); // the password leaves memory with the window
    // The listeners go before done_ is called, so keys typed after the success no longer reach
    // this window.
    stopListening();
    ClubSounds::playSoundEffect(sounds::SOUND_SUCCESS);
    if (done_) done_(session, created);
}

// Shows the step with the retry and later buttons. retryStep_ was noted by post(), so changing
// step_ here does not lose the way back. The sound is played separately because showStep() speaks
// its line as an ordinary one.
void AccountWindow::onNoAnswer() {
    showStep(Step::Unreachable);
    ClubSounds::playSoundEffect(sounds::SOUND_FAIL);
}

} // namespace game
