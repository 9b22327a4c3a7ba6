// The avatar on its own page: the generated model speaking a line on a loop (lip sync driven by
// timing alone, no audio), beside the 2-D figure. "?model=plain" loads a model without morph
// targets, built here, which must fall back to the figure.
import { StrictMode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { Document, WebIO } from '@gltf-transform/core';
import '../../../app/styles.css';
import { AiAvatar3D, AvatarFallbackFigure, INTERVIEWER_MODEL_URL, speechBoundaries, useVisemeWeights } from '../src';

const LINE = 'Tell me about a project you are proud of, and what you would do differently.';

async function plainModelUrl(): Promise<string> {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const position = doc.createAccessor().setType('VEC3').setArray(new Float32Array([0, 1, 0, 0.2, 1, 0, 0, 1.2, 0])).setBuffer(buffer);
  doc.createScene().addChild(doc.createNode('Plain').setMesh(doc.createMesh('Plain').addPrimitive(doc.createPrimitive().setAttribute('POSITION', position))));
  const bytes = await new WebIO().writeBinary(doc);
  return URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'model/gltf-binary' }));
}

function Gallery() {
  const plain = new URLSearchParams(location.search).get('model') === 'plain';
  const [url, setUrl] = useState<string | null>(plain ? null : INTERVIEWER_MODEL_URL);
  const [speaking, setSpeaking] = useState(true);
  useEffect(() => {
    if (plain) void plainModelUrl().then(setUrl);
  }, [plain]);
  useEffect(() => {
    // Speak for the line's length, pause a second, again.
    const id = setInterval(() => setSpeaking((s) => !s), speaking ? LINE.length * 60 : 1000);
    return () => clearInterval(id);
  }, [speaking]);
  const weights = useVisemeWeights({ speaking, text: LINE, wordBoundaries: speechBoundaries(LINE, 0), audioLevel: speaking ? 0.5 : 0 });
  return (
    <main className="flex gap-6 p-6 text-slate-200">
      <figure className="h-[480px] w-[640px] overflow-hidden rounded-xl">
        {url && <AiAvatar3D url={url} weights={weights} speaking={speaking} fallback={<AvatarFallbackFigure weights={weights} speaking={speaking} />} />}
      </figure>
      <figure className="h-[480px] w-[360px] overflow-hidden rounded-xl">
        <AvatarFallbackFigure weights={weights} speaking={speaking} />
      </figure>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
