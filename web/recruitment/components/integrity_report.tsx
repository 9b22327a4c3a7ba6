/** The integrity report of an AI interview: counters, chips, the recording and the timeline of signals. */
import { useRef } from 'react';
import { AlertTriangle, Eye, EyeOff, MonitorSmartphone, ScanFace, Smartphone, Trash2, UserPlus, Users, type LucideIcon } from 'lucide-react';
import { Badge, Button, Skeleton, cn, toast, useConfirm, type BadgeVariant } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { usePermissions } from '../../app/permissions';
import { useMeetingRecordings } from '../../app/query';
import { eventDetails, formatOffset, integrityCounters, pickRecording, SEVERITY_LABELS, severityOf, signalLabel } from '../lib/integrity';
import { useDeleteInterviewIntegrity, useInterviewIntegrity } from '../queries';
import type { IntegrityEvent, IntegritySeverity } from '../types';

export const INTEGRITY_TEXT = {
  loadFailed: 'Could not load integrity data for this interview.',
  inactive: 'Integrity monitoring was not active for this interview — either the candidate did not enable it or the session predates the feature.',
  reviewRecommended: 'Integrity review recommended',
  noElevated: 'No elevated signals',
  unavailable: 'Monitoring unavailable during this interview',
  live: 'Updating live',
  delete: 'Delete data',
  deleteTitle: 'Delete integrity data (retention/DSAR)',
  recording: 'Recording',
  recordingNote: 'Timeline positions are approximate — they are measured from when monitoring started, not from the recording clock.',
  timeline: 'Signal timeline',
  noSignals: 'No integrity signals were recorded.',
  closing:
    "Integrity signals are approximate indicators captured on the candidate's device for human review. They do not establish misconduct — gaze and detection estimates can be affected by lighting, camera angle, hardware and accessibility needs.",
  confirmTitle: 'Delete integrity data?',
  confirmMessage: 'This permanently removes all integrity signals and the summary for this interview. The interview itself is unaffected.',
  confirmDelete: 'Delete',
};
const T = INTEGRITY_TEXT;

const SIGNAL_ICONS: Readonly<Record<string, LucideIcon>> = {
  FACE_PRESENT: ScanFace,
  FACE_NOT_DETECTED: EyeOff,
  MULTIPLE_FACES: Users,
  GAZE_DEVIATION: Eye,
  EXTENDED_OFFSCREEN_ATTENTION: MonitorSmartphone,
  REPEATED_GAZE_DEVIATION: Eye,
  PERSON_DETECTION: UserPlus,
  DEVICE_DETECTION: Smartphone,
};
const SEVERITY_LOOK: Readonly<Record<IntegritySeverity, BadgeVariant>> = { low: 'secondary', medium: 'warning', high: 'error' };

export interface IntegrityReportProps {
  sessionId: string;
  /** The interview is under way: poll the signals, and no recording exists yet. */
  live: boolean;
  onSeek?: (offsetMs: number) => void;
}

export function IntegrityReport({ sessionId, live, onSeek }: IntegrityReportProps) {
  const query = useInterviewIntegrity(sessionId, { pollWhileLive: live });
  const recordings = useMeetingRecordings(!live);
  const remove = useDeleteInterviewIntegrity();
  const can = usePermissions().can;
  const { confirm, dialog } = useConfirm();
  const player = useRef<HTMLVideoElement>(null);

  if (query.isPending) {
    return (
      <div className="space-y-3" aria-busy="true">
        <Skeleton className="h-20 w-full" />
        <Skeleton className="h-40 w-full" />
      </div>
    );
  }
  if (query.isError) return <p className="text-sm text-red-500">{T.loadFailed}</p>;
  const integrity = query.data;
  if (!integrity.summary && integrity.events.length === 0) return <p className="text-sm text-muted-foreground">{T.inactive}</p>;

  const recording = live ? null : pickRecording(recordings.data ?? [], sessionId);
  const playable = recording?.downloadUrl ? recording : null;
  const seekable = Boolean(playable || onSeek);
  const summary = integrity.summary;

  const seek = (offsetMs: number) => {
    onSeek?.(offsetMs);
    const video = player.current;
    if (!video) return;
    video.currentTime = Math.max(0, offsetMs / 1000);
    video.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
    void video.play()?.catch(() => undefined);
  };

  const askDelete = async () => {
    if (!(await confirm({ title: T.confirmTitle, message: T.confirmMessage, confirmLabel: T.confirmDelete }))) return;
    remove.mutate(sessionId, { onError: (error) => toast.error(humanizeError(error)) });
  };

  return (
    <section className="space-y-4" aria-label="Integrity report">
      <header className="flex flex-wrap items-center gap-2">
        {summary?.reviewRecommended ? (
          <Badge variant="error">
            <AlertTriangle className="mr-1 inline h-3 w-3" aria-hidden />
            {T.reviewRecommended}
          </Badge>
        ) : (
          <Badge variant="success">{T.noElevated}</Badge>
        )}
        {summary?.monitoringStatus === 'unavailable' && <Badge variant="warning">{T.unavailable}</Badge>}
        {live && <Badge variant="secondary">{T.live}</Badge>}
        {can('interview.candidate.delete') && (
          <Button variant="secondary" size="sm" className="ml-auto" title={T.deleteTitle} disabled={remove.isPending} onClick={() => void askDelete()}>
            <Trash2 className="mr-1 h-4 w-4" aria-hidden />
            {T.delete}
          </Button>
        )}
      </header>

      <dl className="grid grid-cols-2 gap-2 sm:grid-cols-4 lg:grid-cols-7">
        {integrityCounters(integrity).map((counter) => (
          <div key={counter.label} className={cn('rounded-lg border border-border p-2', counter.highlighted && 'border-amber-400 bg-amber-50 dark:bg-amber-950/30')} data-highlighted={counter.highlighted || undefined}>
            <dt className="text-xs text-muted-foreground">{counter.label}</dt>
            <dd className="text-lg font-semibold tabular-nums">{counter.value}</dd>
          </div>
        ))}
      </dl>

      {playable && (
        <div className="space-y-1">
          <h4 className="text-sm font-medium">{T.recording}</h4>
          <video ref={player} src={playable.downloadUrl} controls preload="metadata" className="w-full rounded-lg bg-black" />
          <p className="text-xs text-muted-foreground">{T.recordingNote}</p>
        </div>
      )}

      <div className="space-y-1">
        <h4 className="text-sm font-medium">{T.timeline}</h4>
        {integrity.events.length === 0 ? (
          <p className="text-sm text-muted-foreground">{T.noSignals}</p>
        ) : (
          <ol className="divide-y divide-border rounded-lg border border-border">
            {integrity.events.map((event) => (
              <li key={event.id}>
                <TimelineRow event={event} onSeek={seekable ? seek : undefined} />
              </li>
            ))}
          </ol>
        )}
      </div>

      <p className="text-xs text-muted-foreground">{T.closing}</p>
      {dialog}
    </section>
  );
}

function TimelineRow({ event, onSeek }: { event: IntegrityEvent; onSeek?: (offsetMs: number) => void }) {
  const Icon = SIGNAL_ICONS[event.type] ?? AlertTriangle;
  const severity = severityOf(event.severity);
  const details = eventDetails(event);
  const body = (
    <>
      <span className="w-16 shrink-0 font-mono text-xs tabular-nums">{formatOffset(event.offsetMs)}</span>
      <Icon className="h-4 w-4 shrink-0 text-muted-foreground" aria-hidden />
      <span className="min-w-0 flex-1">
        <span className="text-sm">{signalLabel(event.type)}</span>
        {details && <span className="block text-xs text-muted-foreground">{details}</span>}
      </span>
      <Badge variant={SEVERITY_LOOK[severity]}>{SEVERITY_LABELS[severity]}</Badge>
    </>
  );
  const row = 'flex w-full items-center gap-3 px-3 py-2 text-left';
  return onSeek ? (
    <button type="button" className={cn(row, 'hover:bg-muted')} onClick={() => onSeek(event.offsetMs)}>
      {body}
    </button>
  ) : (
    <div className={row}>{body}</div>
  );
}
