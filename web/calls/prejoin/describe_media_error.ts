import { humanizeError } from '../../app/api';
import { getPrivacySettingsHint } from '../../app/bridge';

const OS_BLOCKED = /permission|denied|system/i;

/** A sentence for a camera or microphone failure, with where to allow access on this system. */
export function describeMediaError(error: unknown, hint: string = getPrivacySettingsHint()): string {
  const name = error && typeof error === 'object' && 'name' in error ? String((error as { name: unknown }).name) : '';
  const message = error instanceof Error || (error && typeof error === 'object' && 'message' in error) ? String((error as { message: unknown }).message) : String(error);
  const osBlocked = `The OS blocked camera/microphone access. Allow Zentrova One in ${hint}.`;
  if (name === 'NotAllowedError') return `Camera/microphone access was denied. Allow it in ${hint}.`;
  // A refusal of the system reads the same whatever the web view named it.
  if (OS_BLOCKED.test(message)) return osBlocked;
  if (name === 'NotReadableError') return 'Camera or microphone is already in use by another app. Close other apps and try again.';
  if (name === 'OverconstrainedError') return 'The selected camera/microphone is unavailable. A different device will be used.';
  if (name === 'NotFoundError') return 'No camera or microphone was found.';
  return humanizeError(error, 'Could not access your camera or microphone.');
}
