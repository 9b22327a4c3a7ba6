import { StrictMode, useEffect, useMemo, useState, useSyncExternalStore, type FormEvent } from 'react';
import { createRoot } from 'react-dom/client';
import { QueryClientProvider } from '@tanstack/react-query';
import '../../app/styles.css';
import { useAppStore } from '../../app/navigation';
import { queryClient } from '../../app/query';
import { messageKeys, threadKeys } from '../keys';
import { bindRealtimeHandlers } from '../../app/realtime';
import { localOutbox } from '../local_outbox';
import { messagingRealtimeHandlers } from '../realtime';
import { MessagingServicesProvider } from '../realtime_context';
import { HarnessChannel } from './harness_channel';
import { HarnessConnection } from './harness_connection';
import { harnessSignIn } from './harness_sign_in';
import { HARNESS_TEXT } from './harness_text';

/**
 * Development harness (served by the Vite dev server only, never built): signs
 * one member in and shows one channel through the real messaging hooks and
 * live updates, so two browsers can exercise the data layer end to end.
 */

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const GENERAL = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';

/** What the app's connection does on connect: flush the app's outbox (web storage here) and refresh the lists. */
async function deliverOutbox(): Promise<void> {
  const store = useAppStore.getState;
  const queued = await localOutbox.count();
  store().setPendingCount(queued);
  if (queued === 0) return;
  store().setConnection('syncing');
  await localOutbox.flush().catch(() => 0);
  store().setConnection('connected');
  store().setPendingCount(await localOutbox.count());
  void queryClient.invalidateQueries({ queryKey: messageKeys.all() });
  void queryClient.invalidateQueries({ queryKey: threadKeys.all() });
}

function Signed({ userId, channelId }: { userId: string; channelId: string }) {
  const connection = useMemo(() => new HarnessConnection(ACME, () => void deliverOutbox()), []);
  useEffect(
    () =>
      bindRealtimeHandlers(messagingRealtimeHandlers, (event, handler) => connection.on(event, handler), () => ({
        client: queryClient,
        organisationId: ACME,
        now: Date.now,
      })),
    [connection],
  );
  useEffect(() => {
    connection.open();
    return () => connection.close();
  }, [connection]);
  const subscribe = (listener: () => void) => connection.subscribe(listener);
  const connected = useSyncExternalStore(subscribe, () => connection.connected);
  const live = useSyncExternalStore(subscribe, () => connection.live.has(channelId));
  // A new value only when the connection comes or goes, so a screen's join follows it.
  const rooms = useMemo(
    () => ({
      connected,
      joinRealtimeChannel: (id: string) => connection.joinRealtimeChannel(id),
      leaveRealtimeChannel: (id: string) => connection.leaveRealtimeChannel(id),
    }),
    [connection, connected],
  );
  return (
    <MessagingServicesProvider value={{ rooms }}>
      <p data-testid="live">{live ? HARNESS_TEXT.live : HARNESS_TEXT.notLive}</p>
      {!connected && <button type="button" onClick={() => connection.open()} className="border px-2">{HARNESS_TEXT.reconnect}</button>}
      <HarnessChannel channelId={channelId} userId={userId} />
    </MessagingServicesProvider>
  );
}

function Harness() {
  const [session, setSession] = useState<{ userId: string; channelId: string } | null>(null);
  const [error, setError] = useState('');
  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const form = new FormData(event.currentTarget);
    const field = (name: string) => String(form.get(name) ?? '');
    try {
      const userId = await harnessSignIn(field('email'), field('password'), field('code'), ACME);
      setSession({ userId, channelId: field('channel') || GENERAL });
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    }
  };
  return (
    <main className="mx-auto max-w-2xl p-6 text-sm">
      <h1 className="mb-4 text-lg font-semibold">{HARNESS_TEXT.title}</h1>
      {session ? (
        <Signed {...session} />
      ) : (
        <form onSubmit={submit} className="grid gap-2">
          <label>{HARNESS_TEXT.email}<input name="email" className="ml-2 border" /></label>
          <label>{HARNESS_TEXT.password}<input name="password" type="password" className="ml-2 border" /></label>
          <label>{HARNESS_TEXT.code}<input name="code" className="ml-2 border" /></label>
          <label>{HARNESS_TEXT.channel}<input name="channel" defaultValue={GENERAL} className="ml-2 border" /></label>
          <button type="submit" className="border px-2">{HARNESS_TEXT.signIn}</button>
          {error && <p role="alert">{error}</p>}
        </form>
      )}
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <Harness />
    </QueryClientProvider>
  </StrictMode>,
);
