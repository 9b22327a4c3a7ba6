import type { EmailProviderInput } from '../types';
import { writeEmailFrom } from './email_from';

/** What the e-mail set-up dialog holds while it is open; the port as typed. */
export interface EmailSetupForm {
  host: string;
  port: string;
  secure: boolean;
  user: string;
  pass: string;
  fromName: string;
  fromAddress: string;
}

export const EMAIL_SETUP_DEFAULTS: EmailSetupForm = {
  host: '',
  port: '587',
  secure: false,
  user: '',
  pass: '',
  fromName: '',
  fromAddress: '',
};

export const EMAIL_SETUP_PROBLEMS = {
  host: 'SMTP host is required',
  port: 'Valid port number is required',
  fromAddress: 'From email address is required',
  user: 'SMTP username is required',
  pass: 'SMTP password is required',
};

/** The port typed in the dialog; text that is not a whole number counts as 0. */
export function emailSetupPort(text: string): number {
  const trimmed = text.trim();
  return /^\d+$/.test(trimmed) ? Number(trimmed) : 0;
}

/** The first thing missing from the form, in the order the dialog checks them, or null. */
export function emailSetupProblem(form: EmailSetupForm): string | null {
  const port = emailSetupPort(form.port);
  if (!form.host.trim()) return EMAIL_SETUP_PROBLEMS.host;
  if (port < 1 || port > 65535) return EMAIL_SETUP_PROBLEMS.port;
  if (!form.fromAddress.trim()) return EMAIL_SETUP_PROBLEMS.fromAddress;
  if (!form.user.trim()) return EMAIL_SETUP_PROBLEMS.user;
  if (!form.pass.trim()) return EMAIL_SETUP_PROBLEMS.pass;
  return null;
}

/** The settings the dialog saves: trimmed, the sender written out, enabled, the password as typed. */
export function emailSetupInput(form: EmailSetupForm): EmailProviderInput {
  return {
    host: form.host.trim(),
    port: emailSetupPort(form.port),
    secure: form.secure,
    from: writeEmailFrom(form.fromName, form.fromAddress),
    enabled: true,
    user: form.user.trim(),
    pass: form.pass,
  };
}
