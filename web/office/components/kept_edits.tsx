import { useCallback, useEffect, useState } from 'react';
import { CloudUpload, Loader2, Trash2 } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { useConfirm } from '../../app/bridge';
import { usePermissions } from '../../app/permissions';
import { useMe } from '../../app/query';
import { copyStore, pendingCopies, type CopyStore, type PendingCopy } from '../local_copy';
import { collabUser, sendKeptEdits } from '../session';

/**
 * Edits the signed-in member made offline that never reached the server (on this device, in
 * documents they have not opened since): offered to send now or to discard. Another member's
 * kept edits are never listed here; they wait for that member.
 */
export function KeptEditsBanner({ store = copyStore(), send = sendKeptEdits }: { store?: CopyStore; send?: typeof sendKeptEdits }) {
  const userId = usePermissions().user?.id;
  const me = useMe().data ?? null;
  const [pending, setPending] = useState<PendingCopy[]>([]);
  const [busy, setBusy] = useState(false);
  const { confirm, dialog } = useConfirm();
  const load = useCallback(() => {
    if (!userId) return;
    pendingCopies(store, userId).then(setPending, () => setPending([]));
  }, [store, userId]);
  useEffect(load, [load]);
  if (!pending.length || !userId) return dialog;

  const sendAll = async () => {
    setBusy(true);
    const user = collabUser(me ?? { id: userId, firstName: '', lastName: '', email: '' });
    let sent = 0;
    for (const copy of pending) {
      try {
        await send(copy.documentId, user);
        sent++;
      } catch (error) {
        toastError(error);
      }
    }
    setBusy(false);
    if (sent) toast.success(`Sent offline edits of ${sent} document${sent === 1 ? '' : 's'}`);
    load();
  };
  const discard = async () => {
    if (!(await confirm({ message: 'Discard the offline edits? They never reached the server and cannot be brought back.', confirmLabel: 'Discard' }))) return;
    for (const copy of pending) await store.clear(copy.name).catch(() => undefined);
    toast.success('Offline edits discarded');
    load();
  };
  const n = pending.length;
  return (
    <div role="status" className="mb-4 flex flex-wrap items-center gap-2 rounded border border-amber-400/60 bg-amber-50 p-3 text-sm text-amber-900 dark:bg-amber-950/40 dark:text-amber-100">
      <span className="flex-1">Offline edits of {n} document{n === 1 ? '' : 's'} on this device have not reached the server yet.</span>
      <Button size="sm" disabled={busy} onClick={() => void sendAll()}>{busy ? <Loader2 className="animate-spin" /> : <CloudUpload />} Send now</Button>
      <Button size="sm" variant="ghost" disabled={busy} onClick={() => void discard()}><Trash2 /> Discard</Button>
      {dialog}
    </div>
  );
}
