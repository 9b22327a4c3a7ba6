import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';
import { cn } from '@zentrova-one/ui';
import type { HelpTabDefinition } from '../../manifest';
import { useAppStore } from '../../navigation';
import { useMe, useOrganisations } from '../../query';
import { FaqsTab } from './faqs_tab';
import { helpModuleForView, helpTabOf, OWN_HELP_TABS } from './help_rules';
import { registeredHelpTabs } from './help_tab_registry';
import { firstNameOf } from './tutorial_selection';
import { TutorialsTab } from './tutorials_tab';

export const HELP_TEXT = { title: 'Help Center', tabs: { tutorials: 'Tutorials', faqs: 'FAQs' } };

const featureTabs = new WeakMap<HelpTabDefinition, LazyExoticComponent<ComponentType>>();

/** A feature's tab, its module loaded when first shown. */
function featureTab(definition: HelpTabDefinition): LazyExoticComponent<ComponentType> {
  let component = featureTabs.get(definition);
  if (!component) {
    component = lazy(definition.tab);
    featureTabs.set(definition, component);
  }
  return component;
}

/** The view `help`: tutorials, frequent questions and the tabs features add (support tickets). */
export function HelpPage() {
  const added = registeredHelpTabs();
  const stored = useAppStore((s) => s.helpTab);
  const tab = helpTabOf(stored, added.map((t) => t.id));
  // the assistant answers for the screen the member came from
  const cameFrom = useAppStore((s) => s.previousView);
  const organisationId = useAppStore((s) => s.organisationId);
  const me = useMe();
  const organisations = useOrganisations();
  const organisationName = organisations.data?.find((o) => o.id === organisationId)?.name;
  const tabs = [...OWN_HELP_TABS.map((id) => ({ id, label: HELP_TEXT.tabs[id] })), ...added.map(({ id, label }) => ({ id, label }))];
  const shownFeatureTab = added.find((t) => t.id === tab);
  const FeatureTab = shownFeatureTab ? featureTab(shownFeatureTab) : null;
  return (
    <div data-testid="help-page" data-tour-id="screen-help" className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
      <h1 className="text-2xl font-semibold text-text">{HELP_TEXT.title}</h1>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {tabs.map(({ id, label }) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => useAppStore.getState().setHelpTab(id)}
            className={cn('-mb-px border-b-2 px-3 py-2 text-sm', tab === id ? 'border-primary font-medium text-primary' : 'border-transparent text-text-secondary hover:text-text')}>
            {label}
          </button>
        ))}
      </div>
      {tab === 'tutorials' && <TutorialsTab moduleId={helpModuleForView(cameFrom ?? 'help')} organisationName={organisationName} firstName={firstNameOf(me.data)} />}
      {tab === 'faqs' && <FaqsTab />}
      {FeatureTab && (
        <Suspense fallback={null}>
          <FeatureTab />
        </Suspense>
      )}
    </div>
  );
}
