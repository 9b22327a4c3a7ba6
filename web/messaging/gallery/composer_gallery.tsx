/**
 * Development page for the composer: the light and the dark theme side by side, with a formatted
 * draft, the mention list open, the slash list open and a reply banner. Open /composer-gallery.html
 * on the dev server.
 */
import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { cn } from '@zentrova-one/ui';
import { Composer, memoryDraftStore } from '../index';
import '../../app/styles.css';

const MEMBERS = [
  { id: 'u_ana', name: 'Ana Lee' },
  { id: 'u_bo', name: 'Bo Park' },
  { id: 'u_dan', name: 'Dan Ochoa' },
  { id: 'u_hana', name: 'Hana Ito' },
];

const drafts = memoryDraftStore({
  formatted: 'Release **today**, *maybe* ~~Friday~~ — run `make test` and see [the runbook](https://x.dev) @Ana Lee',
  mention: 'Can you look at this, @an',
  slash: '/',
  reply: 'Yes, after lunch.',
});

function Example({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="pt-2">
      <p className="mb-1 text-xs text-text-muted">{label}</p>
      {children}
    </div>
  );
}

function Column({ dark }: { dark: boolean }) {
  const send = (text: string) => console.log('send', text);
  return (
    <section className={cn(dark && 'dark', 'min-w-0 flex-1')}>
      <div className="flex h-full flex-col gap-4 bg-surface p-5 text-text">
        <h2 className="text-sm font-semibold text-text-secondary">{dark ? 'Dark' : 'Light'}</h2>
        <Example label="Empty">
          <Composer members={MEMBERS} onSend={send} onAttach={() => {}} />
        </Example>
        <Example label="Formatted draft">
          <Composer members={MEMBERS} onSend={send} drafts={drafts} draftKey="formatted" />
        </Example>
        <div className="h-40" />
        <Example label="Mention list">
          <Composer members={MEMBERS} onSend={send} drafts={drafts} draftKey="mention" />
        </Example>
        <div className="h-44" />
        <Example label="Slash commands">
          <Composer members={MEMBERS} onSend={send} drafts={drafts} draftKey="slash" />
        </Example>
        <Example label="Reply">
          <Composer members={MEMBERS} onSend={send} drafts={drafts} draftKey="reply"
            replyTo={{ author: 'Ana Lee', content: 'Could you review the rollout plan?' }} onCancelReply={() => {}} />
        </Example>
      </div>
    </section>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <div className="flex min-h-screen">
      <Column dark={false} />
      <Column dark />
    </div>
  </StrictMode>,
);
