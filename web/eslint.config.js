// Lint for the web client: the hooks rules, the one wrapping module each for the network, web storage and
// the shell bridge, and the walls between the foundation, the frame and the features. A feature is any
// top-level folder holding a feature.ts; adding one needs no change here.
import { readdirSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { appIndexImports } from './eslint_index_rule.js';
import { dynamicImports } from './eslint_dynamic_import_rule.js';

const root = dirname(fileURLToPath(import.meta.url));
export const FEATURES = readdirSync(root, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && existsSync(join(root, entry.name, 'feature.ts')))
  .map((entry) => entry.name)
  .sort();

/** The frame: the workspace frame, start-up, settings, sign-in, the entry and the feature list. */
const FRAME_DIRS = ['frame', 'startup', 'settings', 'signin'];
const FRAME_FILES = ['app/main.tsx', 'app/features.ts', 'app/ui_wiring.ts', 'app/ui-gallery.tsx'];
const frameFiles = [...FRAME_DIRS.map((dir) => `app/${dir}/**`), ...FRAME_FILES];

const any = (names) => names.join('|');
const UP = String.raw`^(?:\.\./)+`;

const featureInner = (others) => ({
  regex: `${UP}(?:${any(others)})/.+`,
  message: "Another feature is used through its index.ts only (import '../<feature>').",
});
const anyFeature = {
  regex: `${UP}(?:${any(FEATURES)})(?:/.*)?$`,
  message: 'The foundation imports no feature: take what a feature gives through a registration the frame makes.',
};
const theFrame = {
  regex: `${UP}(?:app/)?(?:${any(FRAME_DIRS)}|features|main)(?:/.*)?$`,
  message: 'The frame is above this module: use what app/manifest offers, or a registration.',
};
/** Tests that need the registered views may load the feature list, as start-up does; the rest of the frame stays above them. */
const theFrameForTests = {
  ...theFrame,
  regex: `${UP}(?:app/)?(?:${any(FRAME_DIRS)}|main)(?:/.*)?$`,
};
const TESTS = '**/*.test.{ts,tsx}';
const foundationInner = {
  regex: `${UP}app/(?!manifest$)[a-z_]+/.+`,
  message: "A feature uses the foundation through each folder's index.ts only (import '../app/<area>').",
};

const frameToFeature = {
  regex: `${UP}(?:${any(FEATURES)})(?:/.*)?$`,
  message: "The frame composes features through their definitions only: add a slot to the feature's definition.",
};

/**
 * The only imports inside web/app that reach another sub-folder's inner file, each because that
 * folder's index would load the importer back (an import cycle at start-up). The list only shrinks.
 */
const INDEX_EXCEPTIONS = {
  // The session refreshes through the bare transport; the api index sends every request with the session.
  'auth/session.ts': ['api/config', 'api/transport'],
  // The token vault keeps tokens in the local database; the local index holds the outbox, which sends through the api.
  'auth/token_vault.ts': ['local/local_database'],
  // The local database is the shell's SQL plug-in; the bridge index holds deep-link routing, which opens views.
  'local/local_database.ts': ['bridge/plugins', 'bridge/shell'],
  // Signing out and switching organisation live with start-up, whose index holds the root that mounts the frame.
  'frame/components/phone_layout.tsx': ['startup/sign_out'],
  'frame/components/user_menu.tsx': ['startup/sign_out', 'startup/use_switch_organisation'],
};

const restricted = (...patterns) => ['error', { patterns }];
/** One list of walls, for the static imports and the lazy import() alike. */
const walls = (...patterns) => ({ 'no-restricted-imports': restricted(...patterns), 'walls/dynamic-imports': restricted(...patterns) });

/** The modules that wrap the network, web storage and the shell bridge; everything else goes through them. */
const WRAPPERS = {
  fetch: 'app/api/browser_transport.ts',
  storage: 'app/platform/web_storage.ts',
  bridge: 'app/platform/runtime.ts',
};
const NOT_TESTS = ['**/*.test.{ts,tsx}', 'app/testing/**', 'e2e-harness/**', '**/gallery/**', 'eslint_rules.test.ts'];
const BRIDGE = '__ZENTROVA_ONE__';
const wrapped = (except) => {
  const globals = [
    ['fetch', 'Network calls go through app/api (the one transport).', 'fetch'],
    ['localStorage', 'Web storage goes through app/platform/web_storage.ts.', 'storage'],
    ['sessionStorage', 'Web storage goes through app/platform/web_storage.ts.', 'storage'],
    // The shell's web view never shows the browser's own dialogs.
    ...['confirm', 'alert', 'prompt'].map((name) => [name, 'The shell never shows the browser\'s dialogs: ask with useConfirm (app/bridge) or a field of the screen.', 'dialogs']),
  ].filter(([, , kind]) => !except.includes(kind));
  const rules = {
    'no-restricted-globals': ['error', ...globals.map(([name, message]) => ({ name, message }))],
    'no-restricted-properties': [
      'error',
      ...globals.flatMap(([property, message]) =>
        ['window', 'globalThis', 'self'].map((object) => ({ object, property, message }))),
    ],
  };
  if (!except.includes('bridge')) {
    const message = 'The shell bridge is reached through app/platform/runtime.ts only.';
    rules['no-restricted-syntax'] = [
      'error',
      { selector: `Identifier[name='${BRIDGE}']`, message },
      { selector: `Literal[value='${BRIDGE}']`, message },
    ];
  }
  return rules;
};

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**', '**/*.d.ts', 'eslint_fixtures/**'] },
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { parser: tseslint.parser, parserOptions: { ecmaFeatures: { jsx: true } } },
    plugins: { 'react-hooks': reactHooks, walls: { rules: { 'dynamic-imports': dynamicImports } } },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  { files: ['**/*.{ts,tsx}'], ignores: [...NOT_TESTS, ...Object.values(WRAPPERS)], rules: wrapped([]) },
  { files: [WRAPPERS.fetch], rules: wrapped(['fetch']) },
  { files: [WRAPPERS.storage], rules: wrapped(['storage']) },
  { files: [WRAPPERS.bridge], rules: wrapped(['bridge']) },
  // The foundation imports no feature and nothing of the frame above it.
  { files: ['app/**/*.{ts,tsx}'], ignores: [...frameFiles, TESTS], rules: walls(anyFeature, theFrame) },
  { files: [`app/**/${TESTS}`], ignores: frameFiles, rules: walls(anyFeature, theFrameForTests) },
  // Inside web/app, another sub-folder is imported through its index.ts.
  {
    files: ['app/**/*.{ts,tsx}'],
    plugins: { app: { rules: { 'index-imports': appIndexImports } } },
    rules: { 'app/index-imports': ['error', { exceptions: INDEX_EXCEPTIONS }] },
  },
  // The frame composes features only through their definitions, which app/features.ts lists.
  { files: frameFiles, ignores: ['app/features.ts'], rules: walls(frameToFeature) },
  {
    files: ['app/features.ts'],
    rules: walls({
      regex: `${UP}(?:${any(FEATURES)})/(?!feature$).+`,
      message: "The feature list takes each feature's definition (../<feature>/feature) and nothing else.",
    }),
  },
  // Each feature: other features through their index.ts, the foundation through its folders' index.ts, never the frame.
  ...FEATURES.flatMap((feature) => [
    {
      files: [`${feature}/**/*.{ts,tsx}`],
      ignores: [TESTS],
      rules: walls(featureInner(FEATURES.filter((f) => f !== feature)), foundationInner, theFrame),
    },
    {
      files: [`${feature}/${TESTS}`],
      rules: walls(featureInner(FEATURES.filter((f) => f !== feature)), foundationInner, theFrameForTests),
    },
  ]),
);
