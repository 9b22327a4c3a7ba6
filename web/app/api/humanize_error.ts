import { ApiError } from './api_error';
import {
  DEFAULT_ERROR_MESSAGE,
  MEDIA_ERROR_MESSAGES,
  cleanServerText,
  knownTextMessage,
  statusMessage,
} from './error_messages';

function isErrorObject(error: unknown): error is Error {
  return error instanceof Error || (typeof DOMException !== 'undefined' && error instanceof DOMException);
}

function errorText(error: unknown): string {
  if (isErrorObject(error) && error.message) return error.message;
  if (typeof error === 'string') return error;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return '';
}

/** A user-facing sentence for any failure: media errors, server texts, statuses, else the fallback. */
export function humanizeError(error: unknown, fallback: string = DEFAULT_ERROR_MESSAGE): string {
  // An ApiError's message was made by these same rules from the server's text; applying them
  // again to the finished sentence could turn it into another one.
  if (error instanceof ApiError) return error.message;
  const text = errorText(error);
  if (isErrorObject(error) && Object.hasOwn(MEDIA_ERROR_MESSAGES, error.name)) {
    return MEDIA_ERROR_MESSAGES[error.name]!;
  }
  const known = knownTextMessage(text);
  if (known) return known;
  const cleaned = cleanServerText(text);
  if (cleaned) return cleaned;
  const status = error && typeof error === 'object' ? (error as { status?: unknown }).status : undefined;
  if (typeof status === 'number') return statusMessage(status);
  return fallback || DEFAULT_ERROR_MESSAGE;
}

/** The sign-in screens' name for the same rules. */
export function friendlyAuthMessage(error: unknown, fallback: string = DEFAULT_ERROR_MESSAGE): string {
  return humanizeError(error, fallback);
}
