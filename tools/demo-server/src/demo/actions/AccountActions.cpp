/*
 * Registers the account routes on an ApiRouter: sign-in by phone and password, registration,
 * social login, logout, reading and editing a user's details, and changing the password, phone or
 * social bindings. Each handler is a lambda that captures the DemoContext by value and reads and
 * writes users through context.accounts. It answers with an Envelope: ok with a payload, failure
 * with a message, or expired when the caller must log in again. Every route that checks an SMS
 * code calls codeMatches first and consumeCode only after all other checks pass, so a refused
 * request leaves the code usable for a retry.
 */
#include "demo/actions/AccountActions.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/RecordJson.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/DemoLog.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"
#include "demo/state/AccountStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kPhone = QStringLiteral("phone");
const QString kCode = QStringLiteral("code");
const QString kPassword = QStringLiteral("password");

// Accepts 5 to 20 ASCII digits and nothing else. For example, "13800001111" passes, while
// "+8613800001111" and "138 0000" fail.
bool plausiblePhone(const QString& phone)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{5,20}$"));
    return digits.match(phone).hasMatch();
}

// Length is counted in UTF-16 code units, so 5 to 32 characters as the string stores them.
bool plausiblePassword(const QString& password) { return password.size() >= 5 && password.size() <= 32; }

// Each call opens a fresh session, so logging in twice gives two session tokens. The token goes
// under "se", next to the userId.
QJsonObject sessionReply(AccountStore& accounts, const UserRecord& user)
{
    return Envelope::ok(QJsonObject{ { QStringLiteral("se"), accounts.openSession(user.userId) }, { QStringLiteral("userId"), user.userId } });
}

QJsonObject wrongCode() { return Envelope::failure(QStringLiteral("验证码不正确")); }

// The code form shows a refused request's message as it shows a failed one.
const QString kCodeRefused = QStringLiteral("获取验证码失败!");

// The application's share-service stand-in offers fixture accounts (wx-fan-0001, wb-fan-0001,
// qq-fan-0001, ...) whose pictures live on a host nobody reaches; such an account gets the demo's
// own generated picture instead.
QString socialHead(const QString& sent)
{
    const QString head = PublicUrls::fromClient(sent);
    return QUrl(head).host() == QLatin1String("social.mirelo.example") ? QString() : head;
}

void registerLoginAndRegistration(ApiRouter& router, const DemoContext& context)
{
    // The registered-or-not check comes before sendCode, so a request for the wrong purpose uses
    // up none of the phone's sending allowance.
    router.add(QStringLiteral("UserSendCode"), [context](const ApiCall& call) {
        const QString phone = call.param(kPhone);
        if (!plausiblePhone(phone))
            return Envelope::failure(QStringLiteral("请输入正确的手机号"));
        const bool registered = context.accounts.userByPhone(phone) != nullptr;
        // "1" asks for a password reset, anything else for a new phone (registration, binding).
        if (call.param(QStringLiteral("type")) == QLatin1String("1") && !registered)
            return Envelope::failure(QStringLiteral("该手机号尚未注册"));
        // A missing type parameter compares unequal to "1", so it is treated as a request for a
        // new phone.
        if (call.param(QStringLiteral("type")) != QLatin1String("1") && registered)
            return Envelope::failure(QStringLiteral("该手机号已注册"));
        // An empty optional means the store refused to send. Otherwise the code itself is returned
        // in the reply.
        const std::optional<QString> code = context.accounts.sendCode(phone);
        if (!code) {
            qCWarning(lcDemoServer) << "a code was refused: the phone was sent one within the last minute, or five within the last hour";
            return Envelope::failure(kCodeRefused);
        }
        return Envelope::ok(*code);
    });

    router.add(QStringLiteral("UserLoginByMD5"), [context](const ApiCall& call) {
        // An unknown phone gets its own message, before the password is looked at.
        const UserRecord* user = context.accounts.userByPhone(call.param(kPhone));
        if (!user)
            return Envelope::failure(QStringLiteral("该手机号尚未注册"));
        const std::optional<QString> digest = AccountStore::digestOfTransferForm(call.param(kPassword));
        // A malformed transfer form fails here just as a wrong password does. An account with no
        // stored digest can never log in by password.
        if (!digest || user->passwordMd5.isEmpty() || *digest != user->passwordMd5)
            return Envelope::failure(QStringLiteral("手机号或密码错误"));
        return sessionReply(context.accounts, *user);
    });

    // The checks run from cheapest to costliest: phone format, phone still free, code, password
    // form, nickname.
    router.add(QStringLiteral("UserRegistByMD5"), [context](const ApiCall& call) {
        const QString phone = call.param(kPhone);
        if (!plausiblePhone(phone))
            return Envelope::failure(QStringLiteral("请输入正确的手机号"));
        if (context.accounts.userByPhone(phone))
            return Envelope::failure(QStringLiteral("该手机号已注册"));
        if (!context.accounts.codeMatches(phone, call.param(kCode)))
            return wrongCode();
        const std::optional<QString> digest = AccountStore::digestOfTransferForm(call.param(kPassword));
        if (!digest)
            return Envelope::failure(QStringLiteral("密码格式不正确"));
        // The nickname is cut to its first 20 characters. It is tested only after cutting, so an
        // empty one is refused.
        const QString nickName = call.params.value(QStringLiteral("nickName")).left(20);
        if (nickName.isEmpty())
            return Envelope::failure(QStringLiteral("昵称不能为空"));
        // The code is spent only after every check has passed, so a failed registration can be
        // retried with the same code.
        context.accounts.consumeCode(phone);
        const UserRecord& user = context.accounts.addUser(phone, *digest, nickName, PublicUrls::fromClient(call.param(QStringLiteral("headImg"))));
        // No session is opened, so the client must log in after registering.
        return Envelope::ok(QJsonObject{ { QStringLiteral("userId"), user.userId } });
    });

    router.add(QStringLiteral("UserThirdLogin"), [context](const ApiCall& call) {
        const QString type = call.param(QStringLiteral("type"));
        const QString uuid = call.param(QStringLiteral("uuid"));
        // Only weixin, sina and qq are accepted, and the uuid must be non-empty.
        if (uuid.isEmpty() || !QStringList{ QStringLiteral("weixin"), QStringLiteral("sina"), QStringLiteral("qq") }.contains(type))
            return Envelope::failure(QStringLiteral("第三方账号信息不完整"));
        // socialUser returns a reference, so once the inputs are valid this login always yields an
        // account and a session.
        const UserRecord& user = context.accounts.socialUser(
            type, uuid, call.params.value(QStringLiteral("nickName")).left(20), socialHead(call.param(QStringLiteral("headImg"))));
        return sessionReply(context.accounts, user);
    });

    router.add(QStringLiteral("UserLoginOut"), ApiRouter::Access::User, [context](const ApiCall& call) {
        // Ends only the session whose token came with the request. Other sessions of the same user
        // stay open.
        context.accounts.closeSession(call.sessionToken);
        return Envelope::ok(QJsonObject());
    });
}

void registerDetails(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryUserInfoDetails"), [context](const ApiCall& call) {
        const RecordJson json(context);
        const QString userId = call.param(QStringLiteral("userId"));
        const QString userInfoId = call.param(QStringLiteral("userInfoId"));
        // When both userId and userInfoId are given, userId wins.
        if (!userId.isEmpty() || !userInfoId.isEmpty()) {
            const UserRecord* other = userId.isEmpty() ? context.accounts.userByInfoId(userInfoId) : context.accounts.user(userId);
            if (!other)
                return Envelope::failure(QStringLiteral("用户不存在"));
            // The caller's own userId is passed along as the viewer and may be empty when no one
            // is logged in.
            return Envelope::ok(json.otherUser(*other, call.userId));
        }
        const UserRecord* own = context.accounts.user(call.userId);
        // With no target given and no logged-in user, the reply is expired rather than failure, so
        // the client goes back to login.
        if (!own)
            return Envelope::expired(QStringLiteral("请先登录"));
        return Envelope::ok(json.ownUser(*own));
    });

    router.add(QStringLiteral("UserUpdateInfo"), ApiRouter::Access::User, [context](const ApiCall& call) {
        UserRecord* user = context.accounts.user(call.userId);
        // Every value is checked before any is taken: a refused update changes nothing.
        const QString nickName = call.params.value(QStringLiteral("nickName")).left(20);
        if (call.has(QStringLiteral("nickName")) && nickName.isEmpty())
            return Envelope::failure(QStringLiteral("昵称不能为空"));
        const QString sex = call.param(QStringLiteral("sex"));
        // Only "1" and "2" are accepted when sex is sent. Leaving it out keeps the old value.
        if (call.has(QStringLiteral("sex")) && sex != QLatin1String("1") && sex != QLatin1String("2"))
            return Envelope::failure(QStringLiteral("性别不正确"));
        // Empty, or a day that has come.
        const QString borth = call.param(QStringLiteral("borth"));
        const QDate day = QDate::fromString(borth, QStringLiteral("yyyy-MM-dd"));
        // For example, "2023-02-30" is not a valid date, and a date after context.today() is
        // refused. Today itself passes.
        if (!borth.isEmpty() && (!day.isValid() || day > context.today()))
            return Envelope::failure(QStringLiteral("生日不正确"));

        if (call.has(QStringLiteral("nickName")))
            user->nickName = nickName;
        // An empty or foreign head image address leaves the avatar as it is.
        if (const QString head = PublicUrls::fromClient(call.param(QStringLiteral("headImg"))); !head.isEmpty())
            user->headImg = head;
        if (call.has(QStringLiteral("sex")))
            user->sex = sex;
        // The address is cut to 40 characters and set as both the common address and the user's
        // city.
        if (call.has(QStringLiteral("address"))) {
            user->commonAddress = call.param(QStringLiteral("address")).left(40);
            user->userSetCity = user->commonAddress;
        }
        // Sending an empty borth clears the stored birthday, because it passes the check above.
        if (call.has(QStringLiteral("borth")))
            user->borth = borth;
        // Replies with the updated user in the same form as the own-details query.
        return Envelope::ok(RecordJson(context).ownUser(*user));
    });
}

void registerAccountChanges(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("UpdateUserPasswordByMD5"), ApiRouter::Access::User, [context](const ApiCall& call) {
        UserRecord* user = context.accounts.user(call.userId);
        // Both passwords come in transfer form. The old one is checked first, so a wrong old
        // password is reported even when the new one is malformed.
        const std::optional<QString> oldDigest = AccountStore::digestOfTransferForm(call.param(QStringLiteral("oldPassword")));
        const std::optional<QString> newDigest = AccountStore::digestOfTransferForm(call.param(kPassword));
        if (!oldDigest || *oldDigest != user->passwordMd5)
            return Envelope::failure(QStringLiteral("原密码错误"));
        if (!newDigest)
            return Envelope::failure(QStringLiteral("密码格式不正确"));
        user->passwordMd5 = *newDigest;
        return Envelope::ok(QJsonObject());
    });

    router.add(QStringLiteral("ResetUserPassword"), [context](const ApiCall& call) {
        const QString phone = call.param(kPhone);
        UserRecord* user = context.accounts.userByPhone(phone);
        if (!user)
            return Envelope::failure(QStringLiteral("该手机号尚未注册"));
        if (!context.accounts.codeMatches(phone, call.param(kCode)))
            return wrongCode();
        // The reset sends the password as typed, checks its length here, and hashes it on the
        // server with md5Hex.
        const QString password = call.params.value(kPassword);
        if (!plausiblePassword(password))
            return Envelope::failure(QStringLiteral("请输入合法的密码"));
        context.accounts.consumeCode(phone);
        user->passwordMd5 = AccountStore::md5Hex(password);
        return Envelope::ok(QJsonObject());
    });

    router.add(QStringLiteral("UserPhoneBind"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const QString phone = call.param(kPhone);
        if (!plausiblePhone(phone))
            return Envelope::failure(QStringLiteral("请输入正确的手机号"));
        // Binding the phone the caller already holds is allowed. Only a phone held by another user
        // is refused.
        if (const UserRecord* holder = context.accounts.userByPhone(phone); holder && holder->userId != call.userId)
            return Envelope::failure(QStringLiteral("该手机号已被绑定"));
        if (!context.accounts.codeMatches(phone, call.param(kCode)))
            return wrongCode();
        context.accounts.consumeCode(phone);
        // Writing through user(call.userId) sets the caller's own record.
        context.accounts.user(call.userId)->phone = phone;
        return Envelope::ok(QJsonObject());
    });

    router.add(QStringLiteral("UpdateUserPhone"), ApiRouter::Access::User, [context](const ApiCall& call) {
        UserRecord* user = context.accounts.user(call.userId);
        const QString phone = call.param(kPhone);
        if (!plausiblePhone(phone))
            return Envelope::failure(QStringLiteral("请输入正确的手机号"));
        // The password is sent as typed and hashed here. An account without a stored digest cannot
        // change its phone.
        if (user->passwordMd5.isEmpty() || AccountStore::md5Hex(call.params.value(kPassword)) != user->passwordMd5)
            return Envelope::failure(QStringLiteral("密码错误"));
        if (const UserRecord* holder = context.accounts.userByPhone(phone); holder && holder->userId != call.userId)
            return Envelope::failure(QStringLiteral("该手机号已被绑定"));
        if (!context.accounts.codeMatches(phone, call.param(kCode)))
            return wrongCode();
        context.accounts.consumeCode(phone);
        user->phone = phone;
        return Envelope::ok(QJsonObject());
    });

    // socialTypes is copied into both bind lambdas below, so each keeps its own list.
    const QStringList socialTypes = { QStringLiteral("weixin"), QStringLiteral("sina"), QStringLiteral("qq") };
    router.add(QStringLiteral("UserThirdBind"), ApiRouter::Access::User, [context, socialTypes](const ApiCall& call) {
        const QString type = call.param(QStringLiteral("type"));
        const QString uuid = call.param(QStringLiteral("uuid"));
        if (!socialTypes.contains(type))
            return Envelope::failure(QStringLiteral("不支持的账号类型"));
        // The uuid must be 1 to 64 characters.
        if (uuid.isEmpty() || uuid.size() > 64)
            return Envelope::failure(QStringLiteral("第三方账号信息不完整"));
        // Rebinding an account the caller already holds passes, but one bound to another user is
        // refused.
        if (const UserRecord* holder = context.accounts.userBySocial(type, uuid); holder && holder->userId != call.userId)
            return Envelope::failure(QStringLiteral("该账号已绑定其他用户"));
        context.accounts.bindSocial(call.userId, type, uuid);
        return Envelope::ok(QJsonObject());
    });
    router.add(QStringLiteral("UserUnThirdBind"), ApiRouter::Access::User, [context, socialTypes](const ApiCall& call) {
        const QString type = call.param(QStringLiteral("type"));
        if (!socialTypes.contains(type))
            return Envelope::failure(QStringLiteral("不支持的账号类型"));
        // Only the account that is bound can be unbound.
        const UserRecord* holder = context.accounts.userBySocial(type, call.param(QStringLiteral("uuid")));
        if (!holder || holder->userId != call.userId)
            return Envelope::failure(QStringLiteral("该账号未绑定"));
        // Unbinds by type alone, after the check above has confirmed that the uuid belongs to the
        // caller.
        context.accounts.unbindSocial(call.userId, type);
        return Envelope::ok(QJsonObject());
    });
}

} // namespace

// Registers the three groups of routes in turn: sign-in and registration, details, then account
// changes.
void AccountActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    registerLoginAndRegistration(router, context);
    registerDetails(router, context);
    registerAccountChanges(router, context);
}
