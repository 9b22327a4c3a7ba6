import type { FormEvent, ReactNode } from 'react';
import { Button } from '@zentrova-one/ui';
import { recoveryCodeInput, sixDigits, type SignInMode } from '../lib/sign_in_state';
import { cardTexts, SIGN_IN_TEXT as T } from '../lib/sign_in_texts';
import { EnrolmentCodes, EnrolmentVerify } from './enrolment_steps';
import { PasswordField, TextField } from './password_field';
import { useSignInFlow } from './use_sign_in_flow';

export interface SignInCardProps {
  /** A session now exists: the start-up gate starts again. */
  onAuthenticated(): void;
  /** Offered as "Join as guest" when given. */
  onJoinAsGuest?: () => void;
}

function LinkLine({ text, action, onClick }: { text: string; action: string; onClick(): void }) {
  return (
    <p className="text-sm text-text-secondary">
      {text}{' '}
      <button type="button" onClick={onClick} className="cursor-pointer font-medium text-primary hover:underline">
        {action}
      </button>
    </p>
  );
}

/** One card for sign-in, registration, the second factor, enrolment and password reset. */
export function SignInCard({ onAuthenticated, onJoinAsGuest }: SignInCardProps) {
  const { state: s, busy, update, submit } = useSignInFlow(onAuthenticated);
  const texts = cardTexts(s.mode, s.step, s.email.trim());
  const go = (mode: SignInMode) => () => update({ mode });
  const togglePassword = () => update({ showPassword: !s.showPassword });
  const onSubmit = (e: FormEvent) => {
    e.preventDefault();
    void submit();
  };

  const emailField = (
    <TextField label={T.email} type="email" value={s.email} autoComplete="email" onChange={(email) => update({ email })} />
  );
  const passwordField = (autoComplete: string) => (
    <PasswordField
      label={T.password}
      value={s.password}
      onChange={(password) => update({ password })}
      shown={s.showPassword}
      onToggle={togglePassword}
      showLabel={T.showPassword}
      hideLabel={T.hidePassword}
      autoComplete={autoComplete}
    />
  );

  let fields: ReactNode = null;
  let links: ReactNode = null;
  const back = <LinkLine text="" action={T.backToSignIn} onClick={go('login')} />;
  switch (s.mode) {
    case 'login':
      fields = (
        <>
          {emailField}
          {passwordField('current-password')}
        </>
      );
      links = (
        <>
          <LinkLine text={T.noAccount} action={T.createOne} onClick={go('register')} />
          <LinkLine text={T.forgotPassword} action={T.resetIt} onClick={go('forgot-password')} />
          {onJoinAsGuest && <LinkLine text={T.haveMeetingLink} action={T.joinAsGuest} onClick={onJoinAsGuest} />}
        </>
      );
      break;
    case 'register':
      fields = (
        <>
          <div className="grid grid-cols-2 gap-3">
            <TextField label={T.firstName} value={s.firstName} autoComplete="given-name" onChange={(firstName) => update({ firstName })} />
            <TextField label={T.lastName} value={s.lastName} autoComplete="family-name" onChange={(lastName) => update({ lastName })} />
          </div>
          {emailField}
          {passwordField('new-password')}
        </>
      );
      links = <LinkLine text={T.haveAccount} action={T.signIn} onClick={go('login')} />;
      break;
    case 'mfa':
      fields = (
        <>
          {s.useRecoveryCode ? (
            <TextField
              label={T.recoveryCode}
              value={s.code}
              placeholder={T.recoveryCodePlaceholder}
              autoFocus
              onChange={(v) => update({ code: recoveryCodeInput(v) })}
              className="h-10 text-center font-mono tracking-widest"
            />
          ) : (
            <TextField
              label={T.authenticatorCode}
              value={s.code}
              inputMode="numeric"
              autoComplete="one-time-code"
              autoFocus
              onChange={(v) => update({ code: sixDigits(v) })}
              className="h-10 text-center font-mono tracking-[0.4em]"
            />
          )}
          <button
            type="button"
            onClick={() => update({ useRecoveryCode: !s.useRecoveryCode, code: '' })}
            className="cursor-pointer self-start text-sm font-medium text-primary hover:underline"
          >
            {s.useRecoveryCode ? T.useAuthenticatorCode : T.useRecoveryCode}
          </button>
        </>
      );
      links = back;
      break;
    case 'mfa-enroll':
      if (s.step === 'verify') {
        fields = <EnrolmentVerify qrImage={s.qrImage} setupKey={s.setupKey} code={s.code} onCode={(code) => update({ code })} />;
      } else if (s.step === 'codes') {
        fields = <EnrolmentCodes codes={s.recoveryCodes} />;
      }
      break;
    case 'forgot-password':
      fields = emailField;
      links = back;
      break;
    case 'reset-password':
      fields = (
        <>
          <TextField
            label={T.resetCode}
            value={s.resetCode}
            inputMode="numeric"
            autoComplete="one-time-code"
            onChange={(v) => update({ resetCode: sixDigits(v) })}
            className="h-10 text-center font-mono tracking-[0.4em]"
          />
          <PasswordField
            label={T.newPassword}
            value={s.newPassword}
            onChange={(newPassword) => update({ newPassword })}
            shown={s.showPassword}
            onToggle={togglePassword}
            showLabel={T.showPassword}
            hideLabel={T.hidePassword}
            autoComplete="new-password"
          />
          <PasswordField
            label={T.confirmNewPassword}
            value={s.confirmPassword}
            onChange={(confirmPassword) => update({ confirmPassword })}
            shown={s.showConfirmPassword}
            onToggle={() => update({ showConfirmPassword: !s.showConfirmPassword })}
            showLabel={T.showConfirmPassword}
            hideLabel={T.hideConfirmPassword}
            autoComplete="new-password"
          />
        </>
      );
      links = back;
      break;
  }

  return (
    <div
      data-testid="sign-in-card"
      data-mode={s.mode}
      className="w-full max-w-md rounded-2xl border border-border/70 bg-surface-elevated/90 p-8 text-text shadow-2xl backdrop-blur-md"
    >
      <img src="/Zentrova-cube.png" alt="" className="mb-5 size-11" />
      <h1 className="text-2xl font-semibold tracking-tight text-text">{texts.title}</h1>
      <p className="mt-1.5 mb-6 text-sm text-text-secondary">{texts.subtitle}</p>
      <form noValidate onSubmit={onSubmit} className="flex flex-col gap-4">
        {fields}
        <Button type="submit" disabled={busy} className="mt-2 h-10 w-full">
          {busy ? T.working : texts.submit}
        </Button>
      </form>
      {links && <div className="mt-6 flex flex-col items-center gap-1.5 text-center">{links}</div>}
    </div>
  );
}
