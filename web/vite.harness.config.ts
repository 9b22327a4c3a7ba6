import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { emojiFont } from './scripts/emoji_font';
import { sharedAliases } from './vite.shared';

// The browser end-to-end test page (e2e-harness/), built on its own into dist-harness/ in the
// "test-e2e" mode: nothing of it reaches the application build in dist/.
export default defineConfig({
  mode: 'test-e2e',
  plugins: [emojiFont(), react(), tailwindcss()],
  resolve: { alias: sharedAliases },
  // Workers load their libraries on first use, which needs module workers.
  worker: { format: 'es' },
  build: {
    outDir: '../dist-harness',
    emptyOutDir: true,
    target: 'es2022',
    // Test pages only: built for the build's speed (no minifying, no size report), which on a
    // two-core machine is a good part of the browser suite's start.
    minify: false,
    reportCompressedSize: false,
    rollupOptions: {
      input: { realtime: 'e2e-harness/realtime.html', bench: 'e2e-harness/realtime_bench.html', settings: 'e2e-harness/settings.html',
        messaging: 'messaging-harness.html',
        calls: 'e2e-harness/calls.html',
        sheet: 'e2e-harness/sheet.html',
        docBench: 'e2e-harness/doc_bench.html',
      },
    },
  },
  preview: { port: 4174, strictPort: true },
});
