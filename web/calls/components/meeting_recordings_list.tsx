// The recordings tab: files of recorded meetings by meeting, played from the bytes and saved to disk.
import { useCallback, useEffect, useState } from 'react';
import { Loader2 } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, EmptyState, toastError } from '@zentrova-one/ui';
import { downloadFileToDisk, useFileMediaSource, type FileRecord } from '../../app/files';
import { useMeetingRecordings } from '../../app/query';
import type { Meeting } from '../api';
import { fileSizeText } from '../lib/meetings_page_rules';

export const RECORDINGS_TEXT = {
  empty: 'No recordings yet',
  emptyHint: 'Meeting recordings appear here after a recorded meeting ends.',
  fallbackTitle: 'Meeting recording',
  files: (n: number) => `${n} ${n === 1 ? 'file' : 'files'}`,
  play: 'Play',
  download: 'Download',
  downloadFailed: 'Download failed',
};
const T = RECORDINGS_TEXT;

type Recording = FileRecord & { resourceId?: string; createdAt?: string };

/** Files grouped by meeting, the group with the newest file first. */
export function recordingGroups(files: readonly Recording[]): { meetingId: string; files: Recording[] }[] {
  const groups = new Map<string, Recording[]>();
  for (const f of files) groups.set(f.resourceId || 'unknown', [...(groups.get(f.resourceId || 'unknown') ?? []), f]);
  const newest = (list: Recording[]) => list.reduce((best, f) => ((f.createdAt ?? '') > best ? (f.createdAt ?? '') : best), '');
  return [...groups.entries()].map(([meetingId, list]) => ({ meetingId, files: list })).sort((a, b) => newest(b.files).localeCompare(newest(a.files)));
}

/**
 * A video whose bytes can be fetched: the list of files carries no download address (only a
 * single file's record does), so a processed file counts as well; the player reads the record itself.
 */
const playable = (f: Recording) => f.mimeType.startsWith('video/') && (!!f.downloadUrl || f.status === 'processed');

/**
 * Plays a recording from the file store's signed address, so that a long recording streams
 * instead of being read whole first (the shell's page policy admits the store's host for media);
 * a record without one is played from its bytes.
 */
function RecordingPlayer({ file, onClose }: { file: Recording; onClose(): void }) {
  const { src, error, onError, onLoadedMetadata } = useFileMediaSource(file.id);
  useEffect(() => {
    if (!error) return;
    toastError(error, T.downloadFailed);
    onClose();
  }, [error, onClose]);
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-3xl">
        <DialogHeader>
          <DialogTitle>{file.originalName || T.fallbackTitle}</DialogTitle>
        </DialogHeader>
        {src ? (
          <video data-testid="recording-video" src={src} controls autoPlay onError={onError} onLoadedMetadata={onLoadedMetadata} className="w-full rounded-md bg-black" />
        ) : (
          <Loader2 className="mx-auto size-6 animate-spin" aria-hidden />
        )}
      </DialogContent>
    </Dialog>
  );
}

export function MeetingRecordingsList({ meetings }: { meetings: readonly Meeting[] }) {
  const recordings = useMeetingRecordings();
  const [playing, setPlaying] = useState<Recording | null>(null);
  const [saving, setSaving] = useState<string | null>(null);
  const close = useCallback(() => setPlaying(null), []);
  const groups = recordingGroups((recordings.data ?? []) as Recording[]);
  if (groups.length === 0) return <EmptyState title={T.empty} description={T.emptyHint} />;
  const save = async (f: Recording) => {
    setSaving(f.id);
    try {
      await downloadFileToDisk(f.id, f.originalName);
    } catch (e) {
      toastError(e, T.downloadFailed);
    } finally {
      setSaving(null);
    }
  };
  return (
    <div className="flex flex-col gap-3" data-testid="recordings-list">
      {groups.map((g) => (
        <section key={g.meetingId} className="rounded-xl border border-border bg-surface-elevated p-3">
          <h3 className="font-medium">
            {meetings.find((m) => m.id === g.meetingId)?.title ?? T.fallbackTitle} <span className="text-xs text-text-secondary">{T.files(g.files.length)}</span>
          </h3>
          {g.files.map((f) => (
            <div key={f.id} className="flex items-center gap-2 py-1 text-sm">
              <span className="min-w-0 flex-1 truncate">{f.originalName}</span>
              <span className="text-xs text-text-secondary">{fileSizeText(f.size)}</span>
              <span className="text-xs text-text-secondary">{f.createdAt ? new Date(f.createdAt).toLocaleDateString() : ''}</span>
              {playable(f) && (
                <Button size="sm" variant="secondary" onClick={() => setPlaying(f)}>
                  {T.play}
                </Button>
              )}
              <Button size="sm" variant="secondary" disabled={saving === f.id} onClick={() => void save(f)}>
                {saving === f.id ? <Loader2 className="size-4 animate-spin" aria-hidden /> : T.download}
              </Button>
            </div>
          ))}
        </section>
      ))}
      {playing && <RecordingPlayer file={playing} onClose={close} />}
    </div>
  );
}
