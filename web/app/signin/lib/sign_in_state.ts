/** The sign-in card's state: which mode it shows and what has been typed. Pure data, no React. */

export type SignInMode = 'login' | 'register' | 'mfa' | 'mfa-enroll' | 'forgot-password' | 'reset-password';
export type EnrolmentStep = 'intro' | 'verify' | 'codes';

export interface SignInState {
  mode: SignInMode;
  step: EnrolmentStep;
  email: string;
  password: string;
  firstName: string;
  lastName: string;
  mfaToken: string;
  code: string;
  useRecoveryCode: boolean;
  setupKey: string;
  qrImage: string;
  recoveryCodes: string[];
  resetCode: string;
  newPassword: string;
  confirmPassword: string;
  showPassword: boolean;
  showConfirmPassword: boolean;
}

export const initialSignInState: SignInState = {
  mode: 'login',
  step: 'intro',
  email: '',
  password: '',
  firstName: '',
  lastName: '',
  mfaToken: '',
  code: '',
  useRecoveryCode: false,
  setupKey: '',
  qrImage: '',
  recoveryCodes: [],
  resetCode: '',
  newPassword: '',
  confirmPassword: '',
  showPassword: false,
  showConfirmPassword: false,
};

const RECOVERY_CODE_MAX = 14;
const SIX_DIGITS = 6;

/** Keeps only digits, at most six (every 6-digit field). */
export function sixDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, SIX_DIGITS);
}

/** A recovery code as typed: upper-cased, at most 14 characters. */
export function recoveryCodeInput(typed: string): string {
  return typed.toUpperCase().slice(0, RECOVERY_CODE_MAX);
}

/** The text of the recovery-codes file: a heading, an empty line, one code a line, a final line break. */
export function recoveryCodesFileText(codes: readonly string[]): string {
  return ['Zentrova One recovery codes', '', ...codes].join('\n') + '\n';
}

export const RECOVERY_CODES_FILE_NAME = 'zentrova-one-recovery-codes.txt';
