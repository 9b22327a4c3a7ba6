/**
 * The integrity report's arithmetic and wording: labels of signals and severities, the timeline's
 * offsets and details, the counters, and which stored file is the interview's recording.
 */
import type { InterviewIntegrity, IntegrityEvent, IntegritySeverity } from '../types';

export const SIGNAL_LABELS: Readonly<Record<string, string>> = {
  FACE_PRESENT: 'Face visible',
  FACE_NOT_DETECTED: 'Face not detected',
  MULTIPLE_FACES: 'Additional face detected',
  GAZE_DEVIATION: 'Approximate gaze deviation',
  EXTENDED_OFFSCREEN_ATTENTION: 'Extended off-screen attention',
  REPEATED_GAZE_DEVIATION: 'Repeated gaze deviations',
  PERSON_DETECTION: 'Additional person detected',
  DEVICE_DETECTION: 'Possible device detected',
};

export const SEVERITY_LABELS: Readonly<Record<IntegritySeverity, string>> = {
  low: 'Signal',
  medium: 'Elevated signal',
  high: 'Review recommended',
};

/** An unknown type shows its own text. */
export const signalLabel = (type: string): string => SIGNAL_LABELS[type] ?? type;

/** An unknown severity counts as low. */
export const severityOf = (severity: unknown): IntegritySeverity => (severity === 'medium' || severity === 'high' ? severity : 'low');

/** "mm:ss", or "hh:mm:ss" from one hour on: whole seconds, rounded, never negative. */
export function formatOffset(offsetMs: number): string {
  const total = Math.max(0, Math.round((Number.isFinite(offsetMs) ? offsetMs : 0) / 1000));
  const two = (n: number) => String(n).padStart(2, '0');
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  return h > 0 ? `${two(h)}:${two(m)}:${two(s)}` : `${two(m)}:${two(s)}`;
}

/** The duration, direction, face count and confidence of a signal, each when present, joined by " · ". */
export function eventDetails(event: IntegrityEvent): string {
  const parts: string[] = [];
  if (typeof event.durationMs === 'number' && Number.isFinite(event.durationMs)) parts.push(`${(event.durationMs / 1000).toFixed(1)} sec`);
  const direction = event.metadata?.direction;
  if (typeof direction === 'string' && direction) parts.push(`direction ${direction.toLowerCase()}`);
  const faces = event.metadata?.faceCount;
  if (typeof faces === 'number' && Number.isFinite(faces)) parts.push(`${faces} faces`);
  if (typeof event.confidence === 'number' && Number.isFinite(event.confidence)) parts.push(`confidence ${Math.round(event.confidence * 100)}%`);
  return parts.join(' · ');
}

export interface IntegrityCounter {
  label: string;
  value: number;
  highlighted: boolean;
}

/** The seven counters, in their order; "Integrity signals" counts the events when there is no summary total. */
export function integrityCounters(integrity: InterviewIntegrity): IntegrityCounter[] {
  const s = integrity.summary;
  const count = (n: unknown) => (typeof n === 'number' && Number.isFinite(n) ? n : 0);
  const total = typeof s?.totalEvents === 'number' ? s.totalEvents : integrity.events.length;
  return [
    { label: 'Integrity signals', value: total, highlighted: count(s?.totalEvents) > 0 },
    { label: 'Face missing', value: count(s?.faceMissingEvents), highlighted: false },
    { label: 'Multiple faces', value: count(s?.multipleFaceEvents), highlighted: false },
    { label: 'Gaze deviations', value: count(s?.gazeDeviationEvents), highlighted: false },
    { label: 'Extended off-screen', value: count(s?.extendedOffscreenEvents), highlighted: false },
    { label: 'Device signals', value: count(s?.deviceEvents), highlighted: false },
    { label: 'Additional people', value: count(s?.personEvents), highlighted: false },
  ];
}

export interface StoredRecording {
  resourceType?: unknown;
  resourceId?: unknown;
  originalName?: string;
  mimeType?: string;
  downloadUrl?: string;
}

const RECORDING_NAME = /^meeting-recording-.*\.(mp4|webm)$/i;
const COMPOSITED = /composited.*\.mp4$/i;

/**
 * The interview's recording among the stored files: those of resource type `meeting` for this
 * session, first by the recorder's file name, then a composited mp4, then any mp4 or webm video.
 */
export function pickRecording<F extends StoredRecording>(files: readonly F[], sessionId: string): F | null {
  const mine = files.filter((f) => f.resourceType === 'meeting' && f.resourceId === sessionId);
  const name = (f: F) => f.originalName ?? '';
  return (
    mine.find((f) => RECORDING_NAME.test(name(f))) ??
    mine.find((f) => /composited/i.test(name(f)) && COMPOSITED.test(name(f))) ??
    mine.find((f) => /^video\/(mp4|webm)$/i.test(f.mimeType ?? '')) ??
    null
  );
}
