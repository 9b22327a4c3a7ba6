import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The conversation list bench page, built for production with React's profiling build so the
// profiler reports commit times. Built into a temporary folder, never into dist/.
export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  plugins: [react(), tailwindcss()],
  resolve: { alias: [{ find: /^react-dom\/client$/, replacement: 'react-dom/profiling' }] },
  build: {
    outDir: '/tmp/zentrova-conversation-bench',
    emptyOutDir: true,
    target: 'es2022',
    rollupOptions: { input: { bench: 'messaging/bench/conversation_bench.html' } },
  },
});
