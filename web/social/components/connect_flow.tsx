/**
 * Connecting a social account: the start of the round trip through the provider's page, and the
 * dialog in which the member picks which of the returned accounts to link once the
 * `zentrova-one://social/connect` link has brought a token back.
 */
import { useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, toast } from '@zentrova-one/ui';
import { DEFAULT_ERROR_MESSAGE } from '../../app/api';
import { beginConnectFlow, isDesktopShell, openExternalUrl } from '../../app/bridge';
import { useAppStore } from '../../app/navigation';
import { socialApi } from '../api';
import { socialKeys } from '../keys';
import { accountTypeLabel, connectButtonText, connectedText, discoveredText } from '../lib/accounts';
import { socialPlatformMeta } from '../lib/format';
import { useConnectCandidates, useSocialMutation } from '../queries';

export const CONNECT_TEXT = {
  finishInBrowser: "Finish connecting in your browser — you'll be brought back to the app.",
  notOpened: "The provider's page could not be opened.",
  title: 'Choose accounts to connect',
  loading: 'Loading discovered accounts…',
  close: 'Close',
  cancel: 'Cancel',
};

/** How a browser page leaves for the provider's consent page (tests watch it: jsdom cannot navigate). */
export const pageNavigation = { assign: (url: string) => window.location.assign(url) };

const messageOf = (error: unknown) => (error instanceof Error && error.message) || DEFAULT_ERROR_MESSAGE;

/**
 * Asks the server for the provider's consent address and sends the member there: the system
 * browser inside the shell (the provider answers with a deep link back), the page itself in a
 * browser. The flow is recorded first, so only a link answering a connection started here is taken.
 */
export async function startSocialConnect(provider: string): Promise<void> {
  const desktop = isDesktopShell();
  try {
    const { url } = await socialApi.connectAccount(provider, desktop ? 'desktop' : undefined);
    beginConnectFlow('social');
    if (!desktop) {
      pageNavigation.assign(url);
      return;
    }
    if (await openExternalUrl(url)) toast.info(CONNECT_TEXT.finishInBrowser);
    else toast.error(CONNECT_TEXT.notOpened);
  } catch (error) {
    toast.error(messageOf(error));
  }
}

/** Shown over the accounts screen while a connect token waits to be used. */
export function ConnectAccountsDialog() {
  const token = useAppStore((s) => s.pendingSocialConnectToken);
  const client = useQueryClient();
  const candidates = useConnectCandidates(token);
  // Every returned account starts selected: the member only takes some out.
  const [unselected, setUnselected] = useState<ReadonlySet<string>>(new Set());
  const confirm = useSocialMutation((ids: string[]) => socialApi.confirmConnect(token!, ids));

  const accounts = candidates.data?.accounts ?? [];
  const selected = accounts.filter((a) => !unselected.has(a.providerAccountId)).map((a) => a.providerAccountId);
  const platform = candidates.data ? socialPlatformMeta(candidates.data.provider).label : '';

  const finish = () => {
    useAppStore.getState().setPendingSocialConnectToken(null);
    setUnselected(new Set());
  };
  const abandon = () => {
    if (!token) return;
    finish();
    client.removeQueries({ queryKey: socialKeys.connect(token) });
    socialApi.cancelConnect(token).catch(() => {
      // already spent or expired: nothing is left to cancel
    });
  };
  const submit = () =>
    confirm.mutate(selected, {
      onSuccess: (connected) => {
        finish();
        toast.success(connectedText(connected.length));
      },
    });
  const toggle = (id: string) =>
    setUnselected((was) => {
      const next = new Set(was);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  return (
    <Dialog open={token !== null} onOpenChange={(open) => !open && abandon()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{CONNECT_TEXT.title}</DialogTitle>
          {candidates.data && <DialogDescription>{discoveredText(platform, accounts.length)}</DialogDescription>}
        </DialogHeader>
        {candidates.isPending && <p className="text-sm text-text-secondary">{CONNECT_TEXT.loading}</p>}
        {candidates.isError && (
          <div className="flex flex-col gap-3">
            <p role="alert" className="text-sm text-error">{messageOf(candidates.error)}</p>
            <div className="flex justify-end"><Button variant="secondary" onClick={abandon}>{CONNECT_TEXT.close}</Button></div>
          </div>
        )}
        {candidates.data && (
          <>
            <ul className="flex max-h-72 flex-col gap-1 overflow-y-auto">
              {accounts.map((a) => (
                <li key={a.providerAccountId}>
                  <label className="flex cursor-pointer items-center gap-3 rounded-md border border-border p-2 text-sm hover:bg-border/30">
                    <input type="checkbox" checked={!unselected.has(a.providerAccountId)} onChange={() => toggle(a.providerAccountId)} />
                    <span className="min-w-0 flex-1">
                      <span className="block truncate font-medium text-text">{a.displayName}</span>
                      <span className="block truncate text-xs text-text-secondary">{a.handle}</span>
                    </span>
                    <span className="text-xs text-text-secondary">{accountTypeLabel(a.accountType)}</span>
                  </label>
                </li>
              ))}
            </ul>
            <div className="flex justify-end gap-2">
              <Button variant="secondary" onClick={abandon}>{CONNECT_TEXT.cancel}</Button>
              <Button onClick={submit} disabled={selected.length === 0 || confirm.isPending}>{connectButtonText(selected.length)}</Button>
            </div>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
