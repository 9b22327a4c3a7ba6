/**
 * Test page for the settings, about and file preview pages (built by
 * vite.harness.config.ts, never part of the application build):
 *
 *   settings.html?view=settings&section=sessions&theme=dark#access=…&refresh=…&org=…
 *   settings.html?view=preview&file=<file id>#access=…&refresh=…&org=…
 *   settings.html?view=about&shell=fake
 *
 * The tokens come in the fragment (never sent to a server) from a sign-in
 * made through the REST API; `shell=fake` stands in a desktop shell whose
 * updater offers version 9.9.9, to show the update dialog.
 */
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../app/styles.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { Toaster } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../app/auth/active_organisation';
import { storeSessionTokens } from '../app/auth/session';
import { useAppStore } from '../app/navigation/app_store';
import { FilePreviewDialog } from '../app/preview';
import { useFile } from '../app/query/file_queries';
import { queryClient } from '../app/query/query_client';
import { AboutPage, SettingsPage, ThemeSync, UpdatePrompt } from '../app/settings';
import { wireUiKit } from '../app/ui_wiring';

function installFakeShell(): void {
  const listeners = new Map<string, (event: { payload: unknown }) => void>();
  const send = (event: string, payload: unknown) => listeners.get(event)?.({ payload });
  const answers: Record<string, () => unknown> = {
    get_app_info: () => ({ name: 'Zentrova One', version: '1.3.9' }),
    'plugin:updater|check': () => ({ rid: 1, version: '9.9.9', currentVersion: '1.3.9', body: '• Faster start-up\n• Previews of spreadsheets and Word documents\n• Fixes for sign-in on slow networks' }),
    'plugin:updater|download_and_install': () =>
      new Promise((resolve) => {
        const total = 48 * 1_048_576;
        send('updater://download-progress', { rid: 1, event: 'Started', contentLength: total });
        let done = 0;
        const tick = setInterval(() => {
          done += 4 * 1_048_576;
          send('updater://download-progress', { rid: 1, event: 'Progress', chunkLength: 4 * 1_048_576 });
          if (done >= total) {
            clearInterval(tick);
            resolve(null);
          }
        }, 400);
      }),
  };
  (window as unknown as Record<string, unknown>)['__ZENTROVA_ONE__'] = {
    invoke: async (command: string) => (answers[command] ? answers[command]() : null),
    listen: async (event: string, handler: (event: { payload: unknown }) => void) => {
      listeners.set(event, handler);
      return () => listeners.delete(event);
    },
  };
}

function PreviewHarness({ fileId }: { fileId: string }) {
  const { data } = useFile(fileId);
  const [open, setOpen] = useState(true);
  return <FilePreviewDialog file={data} open={open} onOpenChange={setOpen} />;
}

async function start(): Promise<void> {
  const query = new URLSearchParams(location.search);
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (query.get('shell') === 'fake') installFakeShell();
  wireUiKit();
  const access = fragment.get('access');
  const refresh = fragment.get('refresh');
  if (access && refresh) await storeSessionTokens({ accessToken: access, refreshToken: refresh, expiresIn: 900 });
  if (fragment.get('org')) setActiveOrganisation(fragment.get('org'));
  history.replaceState(null, '', location.pathname + location.search);
  const theme = query.get('theme');
  useAppStore.setState({
    theme: theme === 'dark' || theme === 'light' ? theme : 'system',
    settingsSection: query.get('section') ?? 'account',
  });
  const view = query.get('view') ?? 'settings';
  const file = query.get('file');
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <QueryClientProvider client={queryClient}>
        <ThemeSync />
        <div className="min-h-screen bg-surface text-text">
          {view === 'about' ? <div className="p-6"><AboutPage /></div> : view === 'preview' && file ? <PreviewHarness fileId={file} /> : <SettingsPage />}
        </div>
        <UpdatePrompt />
        <Toaster />
      </QueryClientProvider>
    </StrictMode>,
  );
}

void start();
