// The adult's window of an online club, at the first start on a device (or when the
// server refused the kept session): the account's name and password ("Entrar"), a new
// account ("Criar conta": name, password, the child's name and an e-mail for recovery) and
// a forgotten password ("Esqueci a senha": the name, then the code the e-mail brought and
// a new password). What the server answers is shown as it comes; a server that cannot be
// reached is said plainly, with "Tentar de novo", and "Agora não" lets the child play on
// the device's copy until the next start.
//
// The window talks to the server itself, through the program's HTTP client (every
// callback runs in the client's poll, on the frame thread). It never keeps the password:
// what it hands back is the session (the token and the server's id of the player).
#pragma once

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "game/Manager/ClubServer.h"
#include "game/PirulandaUtil/TextEntry.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AccountWindow : public engine::WindowObject2 {
public:
    // The session the login gave; `created` when the account was made here.
    using Done = std::function<void(const ClubServer::Session& session, bool created)>;
    using Later = std::function<void()>;

    enum class Step { Login, Create, Recover, RecoverCode, Unreachable };

    static constexpr const char* TITLE = "Conta do clube";
    static constexpr const char* LOGIN_PROMPT = "Adulto: entre com a conta do clube da criança.";
    static constexpr const char* CREATE_PROMPT = "Crie a conta do clube da criança.";
    static constexpr const char* RECOVER_PROMPT =
        "Diga o nome da conta: enviamos um código para o e-mail cadastrado.";
    static constexpr const char* CODE_PROMPT = "Digite o código do e-mail e uma senha nova.";
    static constexpr const char* MISSING = "Preencha o nome e a senha.";
    static constexpr const char* MISSING_NAME = "Preencha o nome da conta.";
    static constexpr const char* MISSING_CODE = "Preencha o código e a senha nova.";
    static constexpr const char* WAITING = "Falando com o servidor...";
    static constexpr const char* UNREACHABLE =
        "Não conseguimos falar com o servidor do clube. Confira a internet e tente de novo.";
    static constexpr const char* LABEL_LOGIN = "Nome da conta";
    static constexpr const char* LABEL_PASSWORD = "Senha";
    static constexpr const char* LABEL_CHILD = "Nome da criança";
    static constexpr const char* LABEL_EMAIL = "E-mail (para recuperar a senha)";
    static constexpr const char* LABEL_CODE = "Código do e-mail";
    static constexpr const char* LABEL_NEW_PASSWORD = "Senha nova";
    // What the club's server says, so that it is said aloud too.
    static constexpr const char* SERVER_WRONG_LOGIN = "Nome ou senha incorretos.";
    static constexpr const char* SERVER_NAME_TAKEN = "Esse nome já está em uso.";
    static constexpr const char* SERVER_CODE_SENT =
        "Se a conta existir, enviamos um código para o e-mail cadastrado.";

    AccountWindow(platform::HttpClient& http, Done done, Later later);
    ~AccountWindow() override;

    Step step() const { return step_; }
    // The window's line: the prompt of the step or what the server said.
    const std::string& message() const { return message_; }
    const std::array<std::unique_ptr<TextEntry>, 4>& entries() const { return entries_; }
    int focusedEntry() const { return focus_; }

    // Every text the window can show, for the voice.
    static std::vector<std::string> texts();

protected:
    void onActivate() override;
    void onDetach() override;

private:
    void build();
    void showStep(Step step, const std::string& message = "");
    void say(const std::string& message, bool error = false);
    void focusEntry(int index);
    void onText(platform::Event& e);
    void onKey(platform::Event& e);
    void submit();
    void post(const std::string& service, const std::string& path, platform::Value fields);
    void onAnswer(long status, const std::string& text);
    void onNoAnswer();
    void press(const std::function<void()>& action);
    void stopListening();

    platform::HttpClient& http_;
    Done done_;
    Later later_;
    Step step_ = Step::Login;
    Step retryStep_ = Step::Login;
    std::string message_;
    std::array<std::unique_ptr<TextEntry>, 4> entries_;
    int focus_ = -1;
    double lineY_ = 0;
    bool built_ = false;
    platform::RequestId inFlight_ = 0;
    std::string inFlightService_;
    std::string recoverLogin_;
    std::vector<platform::ListenerId> stageListeners_;
    // The last request, for "Tentar de novo".
    std::string lastService_, lastPath_;
    platform::Value lastFields_;
};

} // namespace game
