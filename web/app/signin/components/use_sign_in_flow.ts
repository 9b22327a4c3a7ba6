import { useCallback, useRef, useState } from 'react';
import { toast } from '@zentrova-one/ui';
import { isApiError, friendlyAuthMessage } from '../../api';
import { signInCalls as calls } from '../../api';
import { signInProblem } from '../lib/sign_in_checks';
import { initialSignInState, type SignInState } from '../lib/sign_in_state';
import { SIGN_IN_MESSAGES as M } from '../lib/sign_in_texts';
import { qrImageFor } from '../lib/qr_image';

type Patch = Partial<SignInState>;

/** The challenge behind an MFA call has gone (expired, closed or unknown): sign-in starts again. */
function isExpiredChallenge(error: unknown): boolean {
  return isApiError(error) && error.status === 401 && /authentication challenge/i.test(error.rawMessage);
}

/** Where a password sign-in (or registration) leads: a challenge, an enrolment, or null for tokens. */
function secondFactorPatch(result: calls.LoginResult | undefined): Patch | null {
  if (calls.isMfaChallenge(result)) return { mfaToken: result.mfaToken, code: '', password: '', mode: 'mfa' };
  if (calls.isMfaEnrollmentChallenge(result)) {
    // enrolment asks for the password again, so it is kept
    return { mfaToken: result.mfaToken, code: '', mode: 'mfa-enroll', step: 'intro' };
  }
  return null;
}

/**
 * The sign-in card's state and its submit: checks first (the first failing
 * one is an error toast and nothing is sent), then the call of the mode.
 */
export function useSignInFlow(onAuthenticated: () => void) {
  const [state, setState] = useState<SignInState>(initialSignInState);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const update = useCallback((patch: Patch) => setState((s) => ({ ...s, ...patch })), []);

  async function run(s: SignInState): Promise<Patch | null> {
    const email = s.email.trim();
    switch (s.mode) {
      case 'login': {
        const result = await calls.login(email, s.password);
        const next = secondFactorPatch(result);
        if (!next) onAuthenticated();
        return next;
      }
      case 'register': {
        const result = await calls.register(email, s.password, s.firstName.trim(), s.lastName.trim());
        const next = secondFactorPatch(result);
        if (next) return next;
        toast.success(M.accountCreated);
        return { mode: 'login', password: '', firstName: '', lastName: '' };
      }
      case 'mfa':
        await calls.verifyMfa(s.mfaToken, s.code.trim());
        onAuthenticated();
        return null;
      case 'mfa-enroll':
        if (s.step === 'intro') {
          const setup = await calls.enrollMfaSetup(s.mfaToken, s.password);
          const qrImage = await qrImageFor(setup.otpauthUrl);
          return { setupKey: setup.manualSetupKey || setup.secret, qrImage, code: '', step: 'verify' };
        }
        if (s.step === 'verify') {
          const answer = await calls.verifyMfaEnrollment(s.mfaToken, s.password, s.code.trim());
          return { password: '', recoveryCodes: answer.recoveryCodes ?? [], step: 'codes' };
        }
        if (s.recoveryCodes.length > 0) toast.success(M.codesSaved);
        onAuthenticated();
        return null;
      case 'forgot-password':
        await calls.requestPasswordReset(email);
        toast.success(M.resetSent);
        return { resetCode: '', newPassword: '', confirmPassword: '', mode: 'reset-password' };
      case 'reset-password':
        await calls.resetPassword(email, s.resetCode, s.newPassword);
        toast.success(M.passwordUpdated);
        return { resetCode: '', newPassword: '', confirmPassword: '', password: '', mode: 'login' };
    }
  }

  async function submit(): Promise<void> {
    if (busyRef.current) return;
    const problem = signInProblem(state);
    if (problem) {
      toast.error(problem);
      return;
    }
    busyRef.current = true;
    setBusy(true);
    try {
      const patch = await run(state);
      if (patch) update(patch);
    } catch (error) {
      const mfaCall = state.mode === 'mfa' || state.mode === 'mfa-enroll';
      if (mfaCall && isExpiredChallenge(error)) {
        update({ mfaToken: '', code: '', step: 'intro', mode: 'login' });
        toast.error(M.challengeExpired);
      } else {
        toast.error(friendlyAuthMessage(error));
      }
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }

  return { state, busy, update, submit };
}
