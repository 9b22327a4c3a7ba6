// @vitest-environment node
// The lint walls hold: each rule of eslint.config.js, run through ESLint itself over a small snippet
// placed where the rule applies, reports the breach and lets the allowed form through.
import { ESLint } from 'eslint';
import { fileURLToPath } from 'node:url';
import { dirname } from 'node:path';

const eslint = new ESLint({ cwd: dirname(fileURLToPath(import.meta.url)) });

async function rulesBroken(filePath: string, code: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath });
  return (result?.messages ?? []).map((m) => m.ruleId ?? m.message);
}

const HOOK_IN_CONDITION = `import { useState } from 'react';
export function Card({ open }: { open: boolean }) {
  if (open) useState(0);
  return null;
}`;
const MISSING_DEPENDENCY = `import { useEffect } from 'react';
export function Card({ id, load }: { id: string; load(id: string): void }) {
  useEffect(() => load(id), [load]);
  return null;
}`;

describe('the lint walls', () => {
  it.each([
    ['a feature importing another feature inner file', 'home/components/card.tsx', "import { getChannels } from '../../messaging/api';", 'no-restricted-imports'],
    ['a feature importing the frame', 'home/components/card.tsx', "import { MainApp } from '../../app/frame/main_app';", 'no-restricted-imports'],
    ['a feature importing the frame through its index', 'home/lib/rule.ts', "import { MainApp } from '../../app/frame';", 'no-restricted-imports'],
    ['a feature importing a foundation inner file', 'messaging/lib/rule.ts', "import type { User } from '../../app/api/records';", 'no-restricted-imports'],
    ['the foundation importing a feature', 'app/query/rule.ts', "import { messagingFeature } from '../../messaging';", 'no-restricted-imports'],
    ['the foundation importing the frame', 'app/notifications/rule.ts', "import { FEATURES } from '../features';", 'no-restricted-imports'],
    ['the frame importing a feature', 'app/frame/components/rule.tsx', "import { useChannels } from '../../../messaging';", 'no-restricted-imports'],
    ['the feature list importing more than a definition', 'app/features.ts', "import { useChannels } from '../messaging/queries';", 'no-restricted-imports'],
    ['raw fetch', 'home/api.ts', "export const get = () => fetch('/todos');", 'no-restricted-globals'],
    ['fetch through window', 'app/query/rule.ts', "export const get = () => window.fetch('/todos');", 'no-restricted-properties'],
    ['web storage', 'messaging/lib/rule.ts', "export const read = () => localStorage.getItem('k');", 'no-restricted-globals'],
    ['session storage through window', 'app/auth/rule.ts', "export const read = () => window.sessionStorage.getItem('k');", 'no-restricted-properties'],
    ['the bridge object', 'app/bridge/rule.ts', 'export const bridge = () => (window as any).__ZENTROVA_ONE__;', 'no-restricted-syntax'],
    ['the bridge object by name', 'home/lib/rule.ts', "export const inShell = () => '__ZENTROVA_ONE__' in window;", 'no-restricted-syntax'],
    ['window.confirm', 'projects/components/card.tsx', "export const ask = () => window.confirm('Delete?');", 'no-restricted-properties'],
    ['alert', 'app/api/browser_transport.ts', "export const warn = () => alert('Offline');", 'no-restricted-globals'],
    ['prompt through globalThis', 'whiteboard/components/card.tsx', "export const name = () => globalThis.prompt('Name');", 'no-restricted-properties'],
    ['a hook called under a condition', 'home/components/card.tsx', HOOK_IN_CONDITION, 'react-hooks/rules-of-hooks'],
    ['an effect missing a dependency', 'home/components/card.tsx', MISSING_DEPENDENCY, 'react-hooks/exhaustive-deps'],
    ["a sub-folder of app importing another's inner file", 'app/frame/components/rule.tsx', "import type { DetailsSection } from '../../manifest/feature_definition';", 'app/index-imports'],
    ["the foundation importing another sub-folder's inner file", 'app/details/rule.ts', "export { Row } from '../sidebar/sidebar_parts';", 'app/index-imports'],
    ['an inner file named as an exception, from another file', 'app/auth/jwt.ts', "import { transport } from '../api/transport';", 'app/index-imports'],
    ['an inner file the exceptions do not name, from a file they do', 'app/auth/session.ts', "import { apiRequest } from '../api/api_request';", 'app/index-imports'],
  ])('reports %s', async (_name, file, code, rule) => {
    expect(await rulesBroken(file, code)).toContain(rule);
  });

  it.each([
    ['a feature using another feature through its index', 'home/components/card.tsx', "import { useChannels } from '../../messaging';"],
    ['a feature using the foundation and the frame-facing module through their index', 'home/lib/rule.ts', "import { api } from '../../app/api';\nimport { defineFeature } from '../../app/manifest';"],
    ['a feature using its own inner files', 'messaging/components/card.tsx', "import { getChannels } from '../api';"],
    ['the feature list taking a definition', 'app/features.ts', "import { messagingFeature } from '../messaging/feature';"],
    ['a sub-folder of app importing another through its index', 'app/frame/components/rule.tsx', "import type { DetailsSection } from '../../manifest';"],
    ['a sub-folder of app importing its own inner files', 'app/frame/components/rule.tsx', "import { CREATE_ACTIONS } from '../feature_registry';"],
    ['an inner file the exceptions name for the importing file', 'app/auth/session.ts', "import { transport } from '../api/transport';"],
    ['fetch inside the transport', 'app/api/browser_transport.ts', "export const get = () => fetch('/todos');"],
    ['web storage inside its wrapper', 'app/platform/web_storage.ts', "export const read = () => localStorage.getItem('k');"],
    ['the bridge inside the runtime', 'app/platform/runtime.ts', 'export const bridge = () => (window as any).__ZENTROVA_ONE__;'],
  ])('lets %s through', async (_name, file, code) => {
    expect(await rulesBroken(file, code)).toEqual([]);
  });

  // Lazy loading changes when a module loads, not which modules may be reached: import() meets the same walls.
  it.each([
    ['the foundation lazily loading an inner feature file', 'app/startup/components/rule.tsx', "export const Step = () => import('../../../admin/components/email_setup_step');", 'walls/dynamic-imports'],
    ['the foundation lazily loading a feature through its index', 'app/query/rule.ts', "export const load = () => import('../../messaging');", 'walls/dynamic-imports'],
    ['a feature lazily loading another feature inner file', 'home/components/card.tsx', "export const load = () => import(`../../messaging/api`);", 'walls/dynamic-imports'],
    ['a feature lazily loading a foundation inner file', 'messaging/lib/rule.ts', "export const load = () => import('../../app/auth/active_organisation');", 'walls/dynamic-imports'],
    ['a feature lazily loading the frame', 'home/lib/rule.ts', "export const load = () => import('../../app/frame');", 'walls/dynamic-imports'],
    ['the feature list lazily loading more than a definition', 'app/features.ts', "export const load = () => import('../messaging/queries');", 'walls/dynamic-imports'],
    ["a sub-folder of app lazily loading another's inner file", 'app/frame/rule.ts', "export const load = () => import('../settings/components/settings_page');", 'app/index-imports'],
  ])('reports %s', async (_name, file, code, rule) => {
    expect(await rulesBroken(file, code)).toContain(rule);
  });

  it.each([
    ['a feature lazily loading its own inner file', 'office/components/host.tsx', "export const load = () => import('../doc/editor');"],
    ['a feature lazily loading another through its index', 'home/components/card.tsx', "export const load = () => import('../../messaging');"],
    ['a feature definition lazily loading its own screen', 'admin/feature.ts', "export const load = () => import('./components/email_setup_step');"],
    ['a sub-folder of app lazily loading another through its index', 'app/frame/rule.ts', "export const load = () => import('../settings');"],
    ['a package loaded lazily', 'app/preview/lib/rule.ts', "export const load = () => import('dompurify');"],
    ['a path the lint cannot know', 'app/query/rule.ts', "export const load = (name: string) => import(`../../${name}/feature`);"],
  ])('lets %s through', async (_name, file, code) => {
    expect(await rulesBroken(file, code)).toEqual([]);
  });
});
