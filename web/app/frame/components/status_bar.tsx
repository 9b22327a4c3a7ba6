import { RefreshCw } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import type { Organisation } from '../../api';
import { useAppStore } from '../../navigation';
import type { ConnectionState } from '../../navigation';
import { organisationSlugOf, useWorkspaceName } from '../use_frame_data';
import { FRAME_TEXT as T } from './frame_texts';

const CONNECTION_LABEL: Record<ConnectionState, string> = {
  connected: T.connected,
  connecting: T.reconnecting,
  offline: T.offlineState,
  syncing: T.syncing,
};

/** Workspace and organisation on the left; connection, outbox and sync state on the right. */
export function StatusBar({ organisation, onReconnect }: { organisation: Organisation | undefined; onReconnect(): void }) {
  const connection = useAppStore((s) => s.connection);
  const pending = useAppStore((s) => s.pendingCount);
  const name = useWorkspaceName(organisation);
  const sync = connection === 'connected' ? T.synced : connection === 'syncing' ? T.syncing : T.notSynced;
  return (
    <footer data-testid="status-bar" className="flex h-7 shrink-0 items-center gap-2 border-t border-border bg-surface-elevated px-3 text-[11px] text-text-muted">
      <span className="truncate">
        {name} · {organisationSlugOf(organisation)}
      </span>
      <span className="ml-auto flex items-center gap-1.5">
        <span className={cn('size-1.5 rounded-full', connection === 'connected' ? 'bg-online' : connection === 'offline' ? 'bg-error' : 'bg-warning')} />
        {CONNECTION_LABEL[connection]}
      </span>
      {connection !== 'connected' && connection !== 'syncing' && (
        <button type="button" onClick={onReconnect} className="flex items-center gap-1 rounded px-1 text-primary hover:underline">
          <RefreshCw aria-hidden className="size-3" />
          {T.refresh}
        </button>
      )}
      {pending > 0 && <span>{T.pending(pending)}</span>}
      <span>{sync}</span>
      <span className="hidden md:inline">{T.copyright}</span>
    </footer>
  );
}
