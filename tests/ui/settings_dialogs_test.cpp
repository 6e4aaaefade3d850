// The PDF Settings, saving mode and Advance Settings dialogs: their rules and what they hand on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "conversion/job_count.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/app_profile.h"
#include "ui/dialogs/pdf_settings_dialog.h"
#include "ui/dialogs/saving_mode_dialog.h"
#include "wizard_harness.h"

namespace ostrel::ui {
namespace {

// The fixture holds one PDF Settings dialog wired to scripted dialogs, so its messages and
// questions are recorded and answered from lists.
class PdfSettingsDialogTest : public ::testing::Test {
 protected:
  // These are the four permission check boxes, in the order the tests toggle them.
  std::vector<QCheckBox*> Boxes() {
    return {dialog.Print(), dialog.Copy(), dialog.Modify(), dialog.Annotate()};
  }
  // Runs the dialog with the action, then returns whether it closed with OK.
  bool Run(const std::function<void()>& action) {
    // The action is queued to run once the runner shows the dialog; it captures action by
    // reference, which holds because Exec returns before Run does.
    runner.actions.push_back([&](QDialog&) { action(); });
    // Accepted means OK passed the dialog's checks and closed it.
    return runner.Exec(dialog) == QDialog::Accepted;
  }

  ScriptedDialogs dialogs;
  ScriptedDialogRunner runner;
  CPdfSettingsDlg dialog{dialogs};
};

// At the start encryption is off, all permissions are allowed and locked, both password fields are
// empty, masked and disabled, and the hidden page size box is set to A4.
TEST_F(PdfSettingsDialogTest, StartsWithoutEncryptionAndEverythingAllowed) {
  EXPECT_TRUE(dialog.NoButton()->isChecked());
  EXPECT_FALSE(dialog.YesButton()->isChecked());
  for (QCheckBox* box : Boxes()) {
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
  }
  for (QLineEdit* field : {dialog.OpenPassword(), dialog.PermissionPassword()}) {
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  }
  EXPECT_FALSE(dialog.PageSize()->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.PageSize()->currentText(), QStringLiteral("A4"));

  // OK on the defaults passes without any message or question and hands on every permission and
  // A4.
  EXPECT_TRUE(Run([&] { test::ClickOk()(dialog); }));
  const PdfSettings& s = dialog.Settings();
  EXPECT_FALSE(s.encrypt);
  EXPECT_TRUE(s.allow_print && s.allow_copy && s.allow_modify && s.allow_annotate);
  EXPECT_EQ(s.paper_size, u"A4");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

// The permission password field is enabled exactly while at least one permission is unchecked, and
// it is emptied once all four are checked again.
TEST_F(PdfSettingsDialogTest, ThePermissionPasswordOpensExactlyWhileAPermissionIsWithdrawn) {
  dialog.YesButton()->click();
  for (QCheckBox* box : Boxes()) EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(dialog.OpenPassword()->isEnabled());
  // Encrypting alone enables the boxes and the open password, not the permission password.
  EXPECT_FALSE(dialog.PermissionPassword()->isEnabled());

  dialog.Copy()->click();  // withdrawn
  EXPECT_TRUE(dialog.PermissionPassword()->isEnabled());
  dialog.PermissionPassword()->setText(QStringLiteral("owner"));
  dialog.Print()->click();  // a second one withdrawn
  dialog.Print()->click();  // allowed again, Copy still withdrawn
  EXPECT_TRUE(dialog.PermissionPassword()->isEnabled());
  EXPECT_EQ(dialog.PermissionPassword()->text(), QStringLiteral("owner"));
  dialog.Copy()->click();  // all four allowed again
  EXPECT_FALSE(dialog.PermissionPassword()->isEnabled());
  // The "owner" typed earlier is cleared when the field is disabled.
  EXPECT_TRUE(dialog.PermissionPassword()->text().isEmpty());

  dialog.Modify()->click();
  dialog.OpenPassword()->setText(QStringLiteral("reader"));
  dialog.NoButton()->click();  // everything back to the start
  for (QCheckBox* box : Boxes()) {
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
  }
  EXPECT_TRUE(dialog.OpenPassword()->text().isEmpty());
  EXPECT_FALSE(dialog.OpenPassword()->isEnabled());
  EXPECT_FALSE(dialog.PermissionPassword()->isEnabled());
  // EncryptionChoice reads 0 after No is clicked.
  EXPECT_EQ(dialog.EncryptionChoice(), 0);
}

TEST_F(PdfSettingsDialogTest, OkChecksThePasswordsOfAnEncryptedPdf) {
  // Each case clicks Yes, types an open password, may withdraw Print and types a permission
  // password, then presses OK; OK must be refused with exactly the listed message.
  const struct {
    const char* name;
    QString open;
    QString permission;
    bool withdraw_print;
    std::vector<std::u16string> messages;
  } refused[] = {
      {"no permission password",
       QStringLiteral("reader"),
       QString(),
       true,
       {u"Please enter the Permission Password."}},
      {"same passwords",
       QStringLiteral("same"),
       QStringLiteral("same"),
       true,
       {u"Open Password and Permissions Password should not be the same."}},
  };
  // Each case uses a fresh dialog, so no state carries over from the previous case; the dialog
  // ends Rejected because OK never gets through.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs local_dialogs;
    CPdfSettingsDlg local(local_dialogs);
    ScriptedDialogRunner local_runner;
    local_runner.actions.push_back([&](QDialog&) {
      local.YesButton()->click();
      local.OpenPassword()->setText(c.open);
      if (c.withdraw_print) local.Print()->click();
      local.PermissionPassword()->setText(c.permission);
      test::ClickOk()(local);
    });
    EXPECT_EQ(local_runner.Exec(local), QDialog::Rejected);
    EXPECT_EQ(test::MessageTexts(local_dialogs), c.messages);
  }
}

// With all four permissions allowed, an open password alone is enough, and no permission password
// is kept.
TEST_F(PdfSettingsDialogTest, EncryptionWithEveryPermissionNeedsNoPermissionPassword) {
  EXPECT_TRUE(Run([&] {
    dialog.YesButton()->click();
    dialog.OpenPassword()->setText(QStringLiteral("reader"));
    test::ClickOk()(dialog);
  }));
  EXPECT_TRUE(dialog.Settings().encrypt);
  EXPECT_EQ(dialog.Settings().open_password, u"reader");
  EXPECT_TRUE(dialog.Settings().permission_password.empty());
  EXPECT_TRUE(dialogs.questions.empty());
}

// With no open password, OK asks a question: Yes keeps the dialog open so one can be typed, and No
// accepts the dialog without one.
TEST_F(PdfSettingsDialogTest, AnEmptyOpenPasswordIsQuestioned) {
  dialogs.answers = {Answer::Yes, Answer::No};
  EXPECT_TRUE(Run([&] {
    dialog.YesButton()->click();
    dialog.Annotate()->click();
    dialog.PermissionPassword()->setText(QStringLiteral("owner"));
    test::ClickOk()(dialog);  // Yes: stay to type one
    EXPECT_TRUE(dialog.isVisible());
    test::ClickOk()(dialog);  // No: go on without one
  }));
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::u16string>{u"Do you want to set any Open Password for PDF ?",
                                         u"Do you want to set any Open Password for PDF ?"}));
  const PdfSettings& s = dialog.Settings();
  EXPECT_TRUE(s.encrypt);
  EXPECT_TRUE(s.open_password.empty());
  EXPECT_EQ(s.permission_password, u"owner");
  // Only the unchecked Annotate is withdrawn in the settings handed on.
  EXPECT_FALSE(s.allow_annotate);
  EXPECT_TRUE(s.allow_print && s.allow_copy && s.allow_modify);
}

// Cancel asks "Do you want to exit ?": No keeps the dialog shown, and Yes closes it as Rejected.
TEST_F(PdfSettingsDialogTest, CancelAsksBeforeItCloses) {
  dialogs.answers = {Answer::No, Answer::Yes};
  runner.actions.push_back([&](QDialog&) {
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(runner.Exec(dialog), QDialog::Rejected);
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::u16string>{u"Do you want to exit ?", u"Do you want to exit ?"}));
}

// The text button is checked at the start, and Mode follows whichever radio button was clicked
// last.
TEST(SavingModeDialog, YieldsTheModeOfTheCheckedButton) {
  CSavingModeDlg dialog;
  EXPECT_TRUE(dialog.TextButton()->isChecked());
  EXPECT_EQ(dialog.Mode(), SavingMode::Text);
  dialog.RtfLowButton()->click();
  EXPECT_EQ(dialog.Mode(), SavingMode::RtfLow);
  dialog.RtfBestButton()->click();
  EXPECT_EQ(dialog.Mode(), SavingMode::RtfBest);
  EXPECT_EQ(dialog.TextButton()->text(), QStringLiteral("Save item(s)  in Text format - Fastest Speed"));
}

// Check starts at 0 in the profile; OK after ticking writes 1, and a later cancelled untick leaves
// the 1 in place.
TEST(AdvanceSettingsDialog, OkWritesTheProfileValueAndCancelDoesNot) {
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Check", 0));
  ScriptedDialogRunner runner;
  {
    CDlgAdvanceSettings dialog;
    EXPECT_FALSE(dialog.ShowViews()->isChecked());
    runner.actions.push_back([&](QDialog&) {
      dialog.ShowViews()->click();
      test::ClickOk()(dialog);
    });
    EXPECT_EQ(runner.Exec(dialog), QDialog::Accepted);
  }
  // The fallback of 7 in this read shows that the 1 came from the write, not from the fallback.
  EXPECT_EQ(GetProfileInt(u"CDlgAdvancesETTINGS", u"Check", 7), 1u);
  EXPECT_TRUE(ReadShowViewsSetting());
  {
    CDlgAdvanceSettings dialog;
    EXPECT_TRUE(dialog.ShowViews()->isChecked());
    runner.actions.push_back([&](QDialog&) { dialog.ShowViews()->click(); });  // then cancelled
    EXPECT_EQ(runner.Exec(dialog), QDialog::Rejected);
  }
  EXPECT_TRUE(ReadShowViewsSetting());
}

TEST(AdvanceSettingsDialog, TheNumberOfWorkersDefaultsToTheCoresAndIsWrittenOnlyWhenChanged) {
  ScriptedDialogRunner runner;
  // Each run builds a fresh dialog, so it reads the profile as the previous run left it.
  const auto run = [&](const std::function<void(CDlgAdvanceSettings&)>& action) {
    CDlgAdvanceSettings dialog;
    runner.actions.push_back([&](QDialog&) { action(dialog); });
    return runner.Exec(dialog);
  };
  EXPECT_EQ(run([](CDlgAdvanceSettings& d) {
              EXPECT_EQ(d.Workers()->value(), DefaultJobCount());
              EXPECT_EQ(d.Workers()->maximum(), kMaxJobs);
              test::ClickOk()(d);
            }),
            QDialog::Accepted);
  // OK without touching the spin box leaves Workers unwritten (read back as the fallback 0), so
  // the default keeps following DefaultJobCount.
  EXPECT_EQ(GetProfileInt(u"CDlgAdvancesETTINGS", u"Workers", 0), 0u)
      << "an untouched default follows the machine";
  // This run is cancelled, so nothing is written and the setting still reads as the default.
  run([](CDlgAdvanceSettings& d) { d.Workers()->setValue(kMaxJobs + 5); });  // cancelled
  EXPECT_EQ(ReadWorkersSetting(), DefaultJobCount());
  run([](CDlgAdvanceSettings& d) {
    d.Workers()->setValue(kMaxJobs + 5);  // the box holds it to its range
    test::ClickOk()(d);
  });
  // The spin box held kMaxJobs + 5 to kMaxJobs, and that value was written on OK.
  EXPECT_EQ(ReadWorkersSetting(), kMaxJobs);
  // A value out of range in the profile (written by hand) counts as unset.
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Workers", 0));
  // Both 0 and 1000 fall outside the accepted range and read as DefaultJobCount.
  EXPECT_EQ(ReadWorkersSetting(), DefaultJobCount());
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Workers", 1000));
  EXPECT_EQ(ReadWorkersSetting(), DefaultJobCount());
}

TEST(AdvanceSettingsDialog, TheEngineAndTheEncryptionAreKeptAsTheirChoices) {
  ScriptedDialogRunner runner;
  const auto run = [&](const std::function<void(CDlgAdvanceSettings&)>& action) {
    CDlgAdvanceSettings dialog;
    runner.actions.push_back([&](QDialog&) { action(dialog); });
    return runner.Exec(dialog);
  };
  // Unset: the print chain and RC4, as the command line's defaults.
  EXPECT_EQ(ReadEngineSetting(), PdfEngine::Chain);
  // Unset Engine and Encryption entries read as Chain and Rc4.
  EXPECT_EQ(ReadEncryptionSetting(), EncryptionMethod::Rc4);
  // Setting the combo boxes' text changes the selection; with no OK in this run, neither choice is
  // written.
  run([](CDlgAdvanceSettings& d) {
    EXPECT_EQ(d.Engine()->currentText(), QStringLiteral("Print chain"));
    EXPECT_EQ(d.Encryption()->currentText(), QStringLiteral("RC4 128-bit"));
    d.Engine()->setCurrentText(QStringLiteral("Direct"));
    d.Encryption()->setCurrentText(QStringLiteral("AES-256"));
  });  // cancelled
  EXPECT_EQ(ReadEngineSetting(), PdfEngine::Chain);
  EXPECT_EQ(ReadEncryptionSetting(), EncryptionMethod::Rc4);
  run([](CDlgAdvanceSettings& d) {
    d.Engine()->setCurrentText(QStringLiteral("Direct"));
    d.Encryption()->setCurrentText(QStringLiteral("AES-256"));
    test::ClickOk()(d);
  });
  // OK writes both choices, which read back as Direct and Aes256.
  EXPECT_EQ(ReadEngineSetting(), PdfEngine::Direct);
  EXPECT_EQ(ReadEncryptionSetting(), EncryptionMethod::Aes256);
  run([](CDlgAdvanceSettings& d) {  // shown as kept
    EXPECT_EQ(d.Engine()->currentText(), QStringLiteral("Direct"));
    EXPECT_EQ(d.Encryption()->currentText(), QStringLiteral("AES-256"));
  });
  // A value out of range in the profile (written by hand) counts as unset.
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Engine", 2));
  ASSERT_TRUE(WriteProfileInt(u"CDlgAdvancesETTINGS", u"Encryption", 7));
  // Engine 2 and Encryption 7 match no choice, so the readers fall back to Chain and Rc4.
  EXPECT_EQ(ReadEngineSetting(), PdfEngine::Chain);
  EXPECT_EQ(ReadEncryptionSetting(), EncryptionMethod::Rc4);
}

}  // namespace
}  // namespace ostrel::ui
