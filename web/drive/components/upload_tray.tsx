import { useSyncExternalStore } from 'react';
import { CheckCircle2, Loader2, RotateCcw, X, XCircle } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import type { UploadQueue, UploadQueueItem } from '../lib/upload_queue';

const STATUS_TEXT = { done: 'Done', error: 'Failed', cancelled: 'Cancelled' } as const;

/** The bar's width: full when done, empty after a failure or a cancel, else the progress but at least 4 %. */
export const barWidth = (item: Pick<UploadQueueItem, 'status' | 'progress'>) =>
  item.status === 'done' ? 100 : item.status === 'uploading' ? Math.max(4, item.progress) : 0;

/** The rows of the upload queue under the toolbar. */
export function UploadTray({ queue }: { queue: UploadQueue }) {
  const items = useSyncExternalStore(queue.subscribe, queue.snapshot);
  if (!items.length) return null;
  const uploading = items.some((x) => x.status === 'uploading');
  return (
    <div aria-label="Uploads" className="mx-4 mb-2 grid gap-1 rounded border border-border bg-surface-elevated p-2 text-sm">
      {items.map((item) => (
        <div key={item.id} className="flex items-center gap-2">
          {item.status === 'uploading' && <Loader2 aria-hidden className="size-4 animate-spin text-primary" />}
          {item.status === 'done' && <CheckCircle2 aria-hidden className="size-4 text-success" />}
          {(item.status === 'error' || item.status === 'cancelled') && <XCircle aria-hidden className="size-4 text-error" />}
          <span className="w-48 truncate" title={item.name}>{item.name}</span>
          <div className="h-1.5 flex-1 overflow-hidden rounded bg-border">
            <div className="h-full bg-primary" style={{ width: `${barWidth(item)}%` }} />
          </div>
          <span className="w-16 text-right text-xs text-text-muted">{item.status === 'uploading' ? `${Math.round(item.progress)}%` : STATUS_TEXT[item.status]}</span>
          {item.status === 'uploading' && <Button size="icon" variant="ghost" title="Cancel" aria-label="Cancel" onClick={() => queue.cancel(item.id)}><X /></Button>}
          {item.status === 'error' && <Button size="sm" variant="ghost" title={item.error} onClick={() => queue.retry(item.id)}><RotateCcw /> Retry</Button>}
        </div>
      ))}
      {!uploading && <Button size="sm" variant="ghost" className="justify-self-end" onClick={() => queue.clearFinished()}>Clear finished</Button>}
    </div>
  );
}
