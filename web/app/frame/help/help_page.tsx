import { cn } from '@zentrova-one/ui';
import { useAppStore } from '../../navigation';
import { useMe, useOrganisations } from '../../query';
import { FaqsTab } from './faqs_tab';
import { helpModuleForView, helpTabOf, type HelpTab } from './help_rules';
import { TicketsTab } from './tickets_tab';
import { firstNameOf } from './tutorial_selection';
import { TutorialsTab } from './tutorials_tab';

export const HELP_TEXT = { title: 'Help Center', tabs: { tutorials: 'Tutorials', faqs: 'FAQs', tickets: 'Support Tickets' } as Record<HelpTab, string> };

/** The view `help`: tutorials, frequent questions and support tickets. */
export function HelpPage() {
  const stored = useAppStore((s) => s.helpTab);
  const tab = helpTabOf(stored);
  // the assistant answers for the screen the member came from
  const cameFrom = useAppStore((s) => s.previousView);
  const organisationId = useAppStore((s) => s.organisationId);
  const me = useMe();
  const organisations = useOrganisations();
  const organisationName = organisations.data?.find((o) => o.id === organisationId)?.name;
  return (
    <div data-testid="help-page" data-tour-id="screen-help" className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
      <h1 className="text-2xl font-semibold text-text">{HELP_TEXT.title}</h1>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {(Object.keys(HELP_TEXT.tabs) as HelpTab[]).map((id) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => useAppStore.getState().setHelpTab(id)}
            className={cn('-mb-px border-b-2 px-3 py-2 text-sm', tab === id ? 'border-primary font-medium text-primary' : 'border-transparent text-text-secondary hover:text-text')}>
            {HELP_TEXT.tabs[id]}
          </button>
        ))}
      </div>
      {tab === 'tutorials' && <TutorialsTab moduleId={helpModuleForView(cameFrom ?? 'help')} organisationName={organisationName} firstName={firstNameOf(me.data)} />}
      {tab === 'faqs' && <FaqsTab />}
      {tab === 'tickets' && <TicketsTab />}
    </div>
  );
}
