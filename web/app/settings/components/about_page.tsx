import { useEffect, useState } from 'react';
import { BookOpen, Heart, LifeBuoy, RefreshCw, Scale, ScrollText, Shield, Sparkles } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import { openExternalUrl } from '../../bridge';
import { setActiveView } from '../../navigation';
import { isDesktopShell } from '../../platform';
import { ABOUT_TEXT as T, PRODUCT_SITE_URL, WEB_BUILD_VERSION } from '../lib/about_texts';
import { LEGAL_DOCUMENTS, type LegalDocumentId } from '../lib/legal_documents';
import { CHECK_FOR_UPDATES_EVENT, MANUAL_CHECK_SPINNER_MS, UPDATE_CHECK_RESULT_EVENT, type UpdateCheckResult } from '../lib/update_texts';
import { shellAppVersion } from '../updater_client';

function useAppVersion(): string {
  const [version, setVersion] = useState(WEB_BUILD_VERSION);
  useEffect(() => {
    let live = true;
    void shellAppVersion().then((answer) => live && answer && setVersion(answer));
    return () => {
      live = false;
    };
  }, []);
  return version;
}

function useManualCheck() {
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState<UpdateCheckResult | null>(null);
  useEffect(() => {
    const onResult = (e: Event) => {
      setResult((e as CustomEvent<UpdateCheckResult>).detail);
      setChecking(false);
    };
    window.addEventListener(UPDATE_CHECK_RESULT_EVENT, onResult);
    return () => window.removeEventListener(UPDATE_CHECK_RESULT_EVENT, onResult);
  }, []);
  useEffect(() => {
    if (!checking) return;
    const timer = setTimeout(() => setChecking(false), MANUAL_CHECK_SPINNER_MS);
    return () => clearTimeout(timer);
  }, [checking]);
  const check = () => {
    setChecking(true);
    window.dispatchEvent(new Event(CHECK_FOR_UPDATES_EVENT));
  };
  return { checking, result, check };
}

export function updateStatusText(checking: boolean, result: UpdateCheckResult | null): string {
  if (checking) return T.checking;
  if (result === 'latest') return T.latest;
  if (result === 'available') return T.available;
  if (result === 'error') return T.failed;
  return T.idle;
}

function LegalReader({ id, onBack }: { id: LegalDocumentId; onBack(): void }) {
  const doc = LEGAL_DOCUMENTS[id];
  return (
    <article className="mx-auto flex max-w-3xl flex-col gap-4 p-6">
      <Button variant="ghost" className="self-start" onClick={onBack}>
        {T.back}
      </Button>
      <h1 className="text-2xl font-semibold text-text">{doc.title}</h1>
      <p className="text-xs text-text-muted">
        {T.lastUpdated}
        {new Date(doc.lastUpdated).toLocaleDateString()}
      </p>
      {doc.sections.map((section, i) => (
        <section key={section.title} className="flex flex-col gap-1">
          <h2 className="text-base font-semibold text-text">{`${i + 1}. ${section.title}`}</h2>
          <p className="text-sm leading-relaxed text-text-secondary">{section.body}</p>
        </section>
      ))}
    </article>
  );
}

/** The about page: version, update check, help links and the legal documents. */
export function AboutPage() {
  const version = useAppVersion();
  const inShell = isDesktopShell();
  const { checking, result, check } = useManualCheck();
  const [reading, setReading] = useState<LegalDocumentId | null>(null);
  if (reading) return <LegalReader id={reading} onBack={() => setReading(null)} />;

  const cards: Array<{ key: keyof typeof T.cards; icon: typeof Sparkles; act(): void }> = [
    { key: 'whatsNew', icon: Sparkles, act: () => (inShell ? check() : openExternalUrl(PRODUCT_SITE_URL)) },
    { key: 'docs', icon: BookOpen, act: () => setActiveView('help', { helpTab: 'tutorials' }) },
    { key: 'support', icon: LifeBuoy, act: () => setActiveView('help', { helpTab: 'contact' }) },
    { key: 'privacy', icon: Shield, act: () => setReading('privacy') },
    { key: 'terms', icon: ScrollText, act: () => setReading('terms') },
    { key: 'licenses', icon: Scale, act: () => setReading('licenses') },
    { key: 'acknowledgments', icon: Heart, act: () => setReading('acknowledgments') },
  ];
  return (
    <div className="flex flex-col gap-6">
      <header className="relative overflow-hidden rounded-xl border border-border bg-gradient-to-br from-primary/15 via-surface-elevated to-surface-elevated p-8">
        <img src="/Zentrova-cube.png" alt="" className="absolute top-6 right-8 hidden size-28 object-contain opacity-90 md:block" />
        <p className="text-xs font-semibold tracking-wide text-primary uppercase">{T.tagLine}</p>
        <h1 className="mt-2 text-3xl font-bold text-text">{T.heading}</h1>
        <p className="mt-2 max-w-2xl text-sm text-text-secondary">{T.description}</p>
        <div className="mt-5 flex flex-wrap items-center gap-3">
          <span className="rounded-full border border-border bg-surface px-3 py-1 font-mono text-xs text-text">{T.version(version)}</span>
          <span className="text-sm text-text-secondary" aria-live="polite">
            {updateStatusText(checking, result)}
          </span>
          {inShell && (
            <Button size="sm" variant="secondary" onClick={check} disabled={checking}>
              <RefreshCw aria-hidden className={checking ? 'animate-spin' : undefined} />
              {checking ? T.checkingButton : T.checkButton}
            </Button>
          )}
        </div>
      </header>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3">
        {cards.map(({ key, icon: Icon, act }) => (
          <div key={key} className="flex flex-col gap-3 rounded-lg border border-border bg-surface-elevated p-5">
            <div className="flex items-center gap-2">
              <Icon aria-hidden className="size-5 text-primary" />
              <h2 className="text-sm font-semibold text-text">{T.cards[key][0]}</h2>
            </div>
            <Button variant="secondary" size="sm" className="self-start" onClick={act}>
              {T.cards[key][1]}
            </Button>
          </div>
        ))}
      </div>
    </div>
  );
}
