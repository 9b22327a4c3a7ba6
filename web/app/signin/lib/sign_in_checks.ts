import type { SignInState } from './sign_in_state';
import { SIGN_IN_MESSAGES as M } from './sign_in_texts';

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const PASSWORD_MIN_LENGTH = 12;

/** The first check that fails before a submit, as the text to show; null lets the submit go ahead. */
export function signInProblem(s: SignInState): string | null {
  switch (s.mode) {
    case 'mfa-enroll':
      return s.step === 'verify' && s.code.trim() === '' ? M.enrolmentCodeMissing : null;
    case 'mfa':
      if (!s.mfaToken) return M.challengeMissing;
      return s.code.trim() === '' ? M.mfaCodeMissing : null;
    case 'reset-password':
      if (!/^\d{6}$/.test(s.resetCode)) return M.resetCodeInvalid;
      if (s.newPassword.length < PASSWORD_MIN_LENGTH) return M.passwordTooShort;
      return s.newPassword !== s.confirmPassword ? M.passwordsDiffer : null;
    case 'login':
    case 'register':
    case 'forgot-password': {
      const email = s.email.trim();
      if (email === '') return M.emailRequired;
      if (!EMAIL_PATTERN.test(email)) return M.emailInvalid;
      if (s.mode === 'login' && s.password === '') return M.passwordRequired;
      if (s.mode === 'register' && s.password.length < PASSWORD_MIN_LENGTH) return M.passwordTooShort;
      return null;
    }
  }
}
