/**
 * Test page for the browser end-to-end tests of the realtime connection and
 * notifications, built only by vite.harness.config.ts into dist-harness/ and
 * never part of the application build. Until the sign-in screens hand over to
 * the workspace, the test signs in through the REST API itself and gives the
 * tokens to this page through `window.__ZO_TEST__`, which exists only here.
 */
import { StrictMode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { QueryClientProvider } from '@tanstack/react-query';
import '../app/styles.css';
// The views and notification routes are registered from the feature list, as at start-up.
import '../app/features';
import { storeSessionTokens, subscribeSession, type TokenSet } from '../app/auth/session';
import { setActiveOrganisation } from '../app/auth/active_organisation';
import { useAppStore } from '../app/navigation/app_store';
import { queryClient } from '../app/query/query_client';
import { useMe, useUnreadCount } from '../app/query';
import { RealtimeProvider, useRealtime } from '../app/realtime';
import { InboxView, NotificationToastStack, useUnreadBadge } from '../app/notifications';

const GENERAL = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';

function Workspace() {
  const realtime = useRealtime();
  const connection = useAppStore((s) => s.connection);
  const view = useAppStore((s) => s.activeView);
  const me = useMe().data;
  const unread = useUnreadCount().data?.count ?? 0;
  const badge = useUnreadBadge();
  const [connects, setConnects] = useState(0);
  const [typing, setTyping] = useState<string[]>([]);
  const [signedOut, setSignedOut] = useState(false);

  useEffect(() => subscribeSession((event) => event === 'cleared' && setSignedOut(true)), []);
  const { joinRealtimeChannel, leaveRealtimeChannel, onRealtimeEvent } = realtime;
  useEffect(() => {
    joinRealtimeChannel(GENERAL);
    return () => leaveRealtimeChannel(GENERAL);
  }, [joinRealtimeChannel, leaveRealtimeChannel]);
  useEffect(() => {
    const socket = realtime.socket;
    if (!socket) return;
    const count = () => setConnects((n) => n + 1);
    // On a busy machine the socket may connect before this effect runs: that connection counts too.
    if (socket.connected) count();
    socket.on('connect', count);
    return () => void (socket as unknown as { off(e: string, f: () => void): void }).off('connect', count);
  }, [realtime.socket]);
  useEffect(
    () =>
      onRealtimeEvent('typing', (payload) => {
        const p = payload as { userId: string; isTyping: boolean };
        setTyping((list) => [...list, `${p.userId}:${p.isTyping}`]);
      }),
    [onRealtimeEvent],
  );

  return (
    <main className="flex flex-col gap-2 p-6 text-text">
      <h1 className="text-xl font-semibold">Realtime test page</h1>
      <p>Member: <span data-testid="me">{me?.email ?? '…'}</span></p>
      <p>Connection: <span data-testid="connection">{connection}</span> / <span data-testid="connected">{String(realtime.connected)}</span></p>
      <p>Connects: <span data-testid="connects">{connects}</span></p>
      <p>Unread notifications: <span data-testid="unread-count">{unread}</span> (badge {badge})</p>
      <p>Typing: <span data-testid="typing">{typing.join(',')}</span></p>
      <p>View: <span data-testid="view">{view}</span></p>
      {signedOut ? <p data-testid="signed-out">Signed out</p> : null}
      <div className="h-96 max-w-2xl rounded-lg border border-border">
        <InboxView />
      </div>
      <NotificationToastStack />
    </main>
  );
}

function Harness({ organisationId }: { organisationId: string }) {
  return (
    <StrictMode>
      <QueryClientProvider client={queryClient}>
        <RealtimeProvider key={organisationId} organisationId={organisationId}>
          <Workspace />
        </RealtimeProvider>
      </QueryClientProvider>
    </StrictMode>
  );
}

declare global {
  interface Window {
    __ZO_TEST__?: { signIn(tokens: TokenSet, organisationId: string): Promise<void> };
  }
}

if (import.meta.env.MODE === 'test-e2e') {
  window.__ZO_TEST__ = {
    async signIn(tokens, organisationId) {
      await storeSessionTokens(tokens);
      setActiveOrganisation(organisationId);
      useAppStore.getState().setOrganisation(organisationId);
      createRoot(document.getElementById('root')!).render(<Harness organisationId={organisationId} />);
    },
  };
}
