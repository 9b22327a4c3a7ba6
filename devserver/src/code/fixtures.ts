/** The seeded code workspace of the first organisation: a small web project its members share. */
import type { SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';

export const SEEDED_CODE_WORKSPACE = 'c0de0000-0000-4000-8000-00000000c0de';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

const FILES: Array<[string, 'file' | 'folder', string]> = [
  ['src', 'folder', ''],
  ['src/app.ts', 'file', "import { greet } from './greet';\n\nexport function main(): void {\n  console.log(greet('Zentrova'));\n}\n"],
  ['src/greet.ts', 'file', 'export function greet(name: string): string {\n  return `Hello, ${name}!`;\n}\n'],
  ['src/greet.test.ts', 'file', "import { greet } from './greet';\n\nit('greets', () => expect(greet('a')).toBe('Hello, a!'));\n"],
  ['README.md', 'file', '# Website relaunch\n\nShared code of the relaunch.\n'],
  ['package.json', 'file', '{\n  "name": "relaunch",\n  "private": true\n}\n'],
];

export function seedCode(store: Store, { userId, now, seed }: SeedContext): void {
  if (!seed.organisations.some((o) => (o as { id?: string }).id === ACME)) return;
  const owner = userId('olivia.owner@acme.test');
  store.codeWorkspaces.insert({
    id: SEEDED_CODE_WORKSPACE, organisationId: ACME, name: 'Website relaunch', description: 'Shared code of the relaunch.', mode: 'live', status: 'active',
    createdBy: owner, updatedAt: now,
    members: [
      { id: 'c0de0000-0000-4000-8000-000000000001', userId: owner, role: 'owner' },
      { id: 'c0de0000-0000-4000-8000-000000000002', userId: userId('adam.admin@acme.test'), role: 'admin' },
      { id: 'c0de0000-0000-4000-8000-000000000003', userId: userId('mike.member@acme.test'), role: 'editor' },
      { id: 'c0de0000-0000-4000-8000-000000000004', userId: userId('mona.manager@acme.test'), role: 'reviewer' },
    ],
  });
  for (const [path, kind, content] of FILES) store.codeFiles.insert({ workspaceId: SEEDED_CODE_WORKSPACE, path, kind, content, version: 1 });
}
